// The title as a player meets it: what a new, a half-started and a returning player sees, the
// start button that works once, the explanation leading into the tutorial stage (or, while the
// tutorial stage is not in the build, into the stage select), and the quit dialog of the back key.
#include <gtest/gtest.h>

#include "game/social/social_manager.h"
#include "engine/gui/text_mesh.h"
#include "game/menus/confirm_exit.h"
#include "game/menus/title_manager.h"
#include "menus_support.h"

using menustest::MenuWorld;

namespace {

struct SaveState {
    const char* name;
    bool agreed;          // IsFirstStart: the privacy policy was agreed to in this run
    bool tutorialPlayed;  // IsTutorialPlayed
    bool privacyShown, loginShown;
};

class TitleStart : public ::testing::TestWithParam<SaveState> {};

}  // namespace

TEST_P(TitleStart, ShowsThePrivacyPolicyAndTheSignInAsTheSaveSays) {
    const SaveState c = GetParam();
    MenuWorld m;
    m.Start();
    ASSERT_TRUE(m.Load("Title", 1));
    // The agreement is kept for the run only (the save file has no place for it); the tutorial
    // flag is saved.
    m.Gm().SetIsFirstStart(c.agreed);
    m.Gm().SetIsTutorialPlayed(c.tutorialPlayed);
    ASSERT_TRUE(m.Load("Title", 2));
    EXPECT_EQ(m.Shown("PrivacyPolicy"), c.privacyShown) << c.name;
    EXPECT_EQ(m.Shown("LoginWindow"), c.loginShown) << c.name;
    EXPECT_TRUE(m.Shown("TitleGUI/StartButton"));
    EXPECT_FALSE(m.Shown("TitleGUI/TutorialWindow"));
}

INSTANTIATE_TEST_SUITE_P(
    Saves, TitleStart,
    ::testing::Values(SaveState{"fresh", false, false, true, false},
                      SaveState{"agreed, tutorial never played", true, false, true, true},
                      SaveState{"returning player", true, true, false, true},
                      SaveState{"after a restart", false, true, false, false}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Title, FreshPlayerAgreesReadsTheExplanationAndEntersTheTutorialStage) {
    MenuWorld m;
    m.WriteStageScene("Stage000");
    m.Start();
    ASSERT_TRUE(m.Load("Title"));
    m.Tap("PrivacyPolicy/Window/Button_Agree");
    EXPECT_FALSE(m.Shown("PrivacyPolicy"));
    EXPECT_TRUE(m.Gm().IsFirstStart());
    EXPECT_TRUE(m.DataFileExists("player.dat"));  // agreeing saves at once

    m.Tap("TitleGUI/StartButton");
    EXPECT_TRUE(m.Shown("TitleGUI/TutorialWindow"));
    EXPECT_FALSE(m.Shown("TitleGUI/StartButton"));
    EXPECT_TRUE(m.Gm().IsTutorial());
    // Three pages of explanation; the last one's button goes on.
    auto* text = m.Obj("TitleGUI/TutorialWindow/Window/Text")->GetComponent<engine::TextMesh>();
    std::vector<std::string> pages{text->text};
    for (int i = 0; i < 2; ++i) {
        m.Tap("TitleGUI/TutorialWindow/NextButton");
        EXPECT_TRUE(m.Shown("TitleGUI/TutorialWindow"));
        pages.push_back(text->text);
    }
    EXPECT_NE(pages[0], pages[1]);
    EXPECT_NE(pages[1], pages[2]);
    EXPECT_FALSE(pages[2].empty());
    m.Tap("TitleGUI/TutorialWindow/NextButton");
    m.Frames(2);
    EXPECT_EQ(m.world->activeSceneName(), "Stage000") << m.Dump();
    EXPECT_TRUE(m.Gm().IsTutorial());
}

TEST(Title, WithoutTheTutorialStageTheExplanationLeadsToTheStageSelectWithAWarning) {
    MenuWorld m;
    m.CopyGameAssets();
    m.RemoveAsset("Scenes/Stage000.json");
    m.Start();
    ASSERT_TRUE(m.Load("Title"));
    m.Tap("PrivacyPolicy/Window/Button_Agree");
    m.Tap("TitleGUI/StartButton");
    for (int i = 0; i < 3; ++i) m.Tap("TitleGUI/TutorialWindow/NextButton");
    m.Frames(2);
    EXPECT_EQ(m.world->activeSceneName(), "StageSelect");
    EXPECT_EQ(m.LogCount("the tutorial stage Stage000 is missing; going to StageSelect"), 1);
    // Not in the tutorial: what the player does from here is saved.
    EXPECT_FALSE(m.Gm().IsTutorial());
    EXPECT_FALSE(m.Gm().IsTutorialPlayed());
}

TEST(Title, TheStartButtonStartsOneSceneChangeThroughTheFade) {
    MenuWorld m;
    m.Start();
    ASSERT_TRUE(m.Load("Title", 1));
    m.Gm().SetIsFirstStart(true);
    m.Gm().SetIsTutorialPlayed(true);
    m.Frames(1);
    const engine::Vector2 at = m.ScreenPoint("TitleGUI/StartButton");
    m.Tap("TitleGUI/StartButton");
    // A second press where the button was: it is gone, nothing more happens.
    m.world->input().BeginFrame();
    m.world->input().TouchDown(0, at);
    m.world->Step(1.0f / 60);
    m.world->input().BeginFrame();
    m.world->input().TouchUp(0, at);
    m.world->Step(1.0f / 60);
    EXPECT_EQ(m.world->activeSceneName(), "Title");  // still fading out
    m.Frames(45);
    EXPECT_EQ(m.world->activeSceneName(), "StageSelect");
    EXPECT_EQ(m.LogCount("LoadNextScene:StageSelect"), 1);
}

TEST(Title, TheBackKeyHeldOpensTheQuitDialogOnceAndQuitEndsTheGame) {
    MenuWorld m;
    m.Start();
    ASSERT_TRUE(m.Load("Title"));
    auto* exit = m.Obj("Title")->GetComponent<game::ConfirmExit>();
    ASSERT_TRUE(exit);
    m.world->input().Key("escape", true);
    for (int i = 0; i < 10; ++i) m.world->Step(1.0f / 60);  // held: BeginFrame would not release it
    EXPECT_TRUE(exit->IsOpenConfirmExit());
    EXPECT_TRUE(m.Shown("QuitDialog"));
    EXPECT_TRUE(m.Gm().IsPause());
    m.world->input().Key("escape", false);
    m.Frames(1);

    // A pause menu's pause does not outlive the dialog either.
    m.Gm().SetIsPause(true);
    m.Tap("QuitDialog/Button_Cancel");
    EXPECT_FALSE(m.Shown("QuitDialog"));
    EXPECT_FALSE(m.Gm().IsPause());
    EXPECT_EQ(m.world->time().timeScale, 1.0f);

    m.world->input().Key("escape", true);
    m.world->Step(1.0f / 60);
    m.world->input().Key("escape", false);
    EXPECT_TRUE(m.Shown("QuitDialog"));
    m.Tap("QuitDialog/Button_OK");
    EXPECT_EQ(m.quits, 1);
}

TEST(Title, TheSignInPromptSignsInOrOut) {
    MenuWorld m;
    m.Start();
    ASSERT_TRUE(m.Load("Title", 1));
    m.Gm().SetIsFirstStart(true);
    m.Gm().SetIsTutorialPlayed(true);
    ASSERT_TRUE(m.Load("Title"));
    ASSERT_TRUE(m.Shown("LoginWindow"));
    m.Tap("LoginWindow/Button_OK");
    EXPECT_FALSE(m.Shown("LoginWindow"));
    m.Frames(3);
    auto* social = game::SocialManager::Instance(*m.world);
    ASSERT_TRUE(social);
    EXPECT_TRUE(social->Authenticated()) << m.Dump();
    // Next visit, declining signs the player out.
    ASSERT_TRUE(m.Load("Title"));
    m.Tap("LoginWindow/Button_Cancel");
    EXPECT_FALSE(m.Shown("LoginWindow"));
    EXPECT_FALSE(social->Authenticated());
}
