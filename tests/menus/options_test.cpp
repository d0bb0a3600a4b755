// The options panel with the mouse, as on the desktop: dragging the music slider changes the
// music at once, closing the panel keeps it, and the next start plays at that volume. Closing the
// game any other way keeps what was played too.
#include <gtest/gtest.h>

#include "game/menus/stage_select_manager.h"
#include "game/sound/sound_manager.h"
#include "menus_support.h"

using menustest::MenuWorld;

namespace {

// Holds the primary mouse button at `from`, drags to `to` over a few frames, lets go.
void MouseDrag(MenuWorld& m, engine::Vector2 from, engine::Vector2 to) {
    auto& in = m.world->input();
    in.BeginFrame();
    in.SetMousePosition(from);
    in.MouseButton(0, true);
    m.world->Step(1.0f / 60);
    for (int i = 1; i <= 8; ++i) {
        in.BeginFrame();
        in.SetMousePosition(from + (to - from) * (float(i) / 8.0f));
        m.world->Step(1.0f / 60);
    }
    in.BeginFrame();
    in.MouseButton(0, false);
    m.world->Step(1.0f / 60);
}

}  // namespace

TEST(Options, TheMusicSliderFollowsTheMouseAndTheVolumeSurvivesARestart) {
    for (bool japanese : {false, true}) {
        SCOPED_TRACE(japanese ? "Japanese" : "English");
        MenuWorld m;
        m.Start(japanese);
        ASSERT_TRUE(m.Load("StageSelect"));
        m.Tap("ClassSelect/OptionButton");
        ASSERT_TRUE(m.Shown("OptionGUI"));
        EXPECT_FALSE(m.Shown("ClassSelect"));
        auto* sound = game::SoundManager::Instance(*m.world);
        const float effectsBefore = sound->SEVolume();

        // From the knob's place to a quarter of the track: the slider ends are at -200 and 200.
        auto* cam = m.Obj("GUICamera")->GetComponent<engine::GuiCamera>();
        const engine::Vector3 centre = m.Obj("OptionGUI/Window/BGMVolume")->transform().position();
        const engine::Vector2 knob = cam->GuiToScreen(m.Obj("OptionGUI/Window/BGMVolume/Knob")->transform().position());
        const engine::Vector2 quarter = cam->GuiToScreen(centre + engine::Vector3(-100, 0, 0));
        MouseDrag(m, knob, quarter);
        EXPECT_NEAR(sound->BGMVolume(), 0.25f, 0.02f);
        EXPECT_NEAR(m.Obj("OptionGUI/Window/BGMVolume/Knob")->transform().localPosition().x, -100.0f, 8.0f);
        EXPECT_EQ(sound->SEVolume(), effectsBefore);
        // Past the left end is silence.
        MouseDrag(m, quarter, cam->GuiToScreen(centre + engine::Vector3(-400, 0, 0)));
        EXPECT_EQ(sound->BGMVolume(), 0.0f);
        MouseDrag(m, cam->GuiToScreen(centre + engine::Vector3(-200, 0, 0)), quarter);
        m.Tap("OptionGUI/Window/CloseButton");
        EXPECT_FALSE(m.Shown("OptionGUI"));
        EXPECT_TRUE(m.Shown("ClassSelect"));
        const int stored = int(m.Gm().BGMVolume() * 100.0f + 0.5f);

        m.Start(japanese);
        ASSERT_TRUE(m.Load("StageSelect"));
        EXPECT_EQ(int(m.Gm().BGMVolume() * 100.0f + 0.5f), stored);
        EXPECT_NEAR(game::SoundManager::Instance(*m.world)->BGMVolume(), 0.25f, 0.02f);
        // The slider shows the stored volume when the panel opens again.
        m.Tap("ClassSelect/OptionButton");
        EXPECT_NEAR(m.Obj("OptionGUI/Window/BGMVolume/Knob")->transform().localPosition().x, -100.0f, 8.0f);
    }
}

TEST(Options, QuittingTheGameSavesWhatTheStageSelectChanged) {
    MenuWorld m;
    m.Start();
    ASSERT_TRUE(m.Load("StageSelect"));
    m.Gm().AddPlayerMoney(-123);  // as a paid course would, without its save
    const int money = m.Gm().PlayerMoney();
    m.world->NotifyApplicationQuit();  // the window closed
    m.Start();
    ASSERT_TRUE(m.Load("StageSelect"));
    EXPECT_EQ(m.Gm().PlayerMoney(), money);
}

TEST(StageSelect, MoreGamesOpensThePlatformsPageAndSignOutShowsOnlyWhileSignedIn) {
    MenuWorld m;
    m.Start(true);
    m.world->platform().kind = engine::PlatformKind::Android;
    ASSERT_TRUE(m.Load("StageSelect"));
    m.Tap("ClassSelect/MoreGamesButton");
    ASSERT_TRUE(m.Shown("MoregamesWindow"));
    m.Tap("MoregamesWindow/Button_OK");
    EXPECT_FALSE(m.Shown("MoregamesWindow"));
    ASSERT_EQ(m.openedUrls.size(), 1u);
    EXPECT_TRUE(m.openedUrls[0].ends_with("/apps/gp_jp.html")) << m.openedUrls[0];
    EXPECT_FALSE(m.Shown("ClassSelect/LogOutButton"));
}
