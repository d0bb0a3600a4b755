// The desktop service's own screens and the achievement notice window, through real frames.
#include <functional>

#include "engine/gui/text_mesh.h"
#include "game/social/achievement_screen.h"
#include "game/social/achievement_window.h"
#include "game/social/leaderboard_screen.h"
#include "game/social/local_game_service.h"
#include "social_support.h"

using namespace game;
using socialtest::SocialWorld;

namespace {

// Every text shown below an object, in order.
std::vector<std::string> Texts(engine::GameObject& root) {
    std::vector<std::string> out;
    // A std::function, captured by reference, lets the lambda call itself for the children.
    std::function<void(engine::Transform&)> walk = [&](engine::Transform& t) {
        // An inactive object hides its whole subtree, so texts on hidden pages or rows are not
        // collected.
        if (!t.gameObject().activeInHierarchy()) return;
        // An object's own text goes in before those of its children, which follow in sibling
        // order.
        if (auto* m = t.gameObject().GetComponent<engine::TextMesh>()) out.push_back(m->text);
        for (int i = 0; i < t.childCount(); ++i) walk(*t.GetChild(i));
    };
    walk(root.transform());
    return out;
}

// Matches a fragment of any one text, so a caller need not know the full label; a part split over
// two texts is not found.
bool Has(const std::vector<std::string>& texts, const std::string& part) {
    for (auto& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

// The local service as the desktop game uses it, over the scratch data folder.
struct LocalWorld : SocialWorld {
    LocalWorld() : SocialWorld(false) {}
    void SignIn() {
        social->LogIn();
        // The login completes on a later frame, so one must run before the state is checked.
        Frames(1);
        // A failed ASSERT leaves only this helper, not the calling test. It also requires the
        // function to return void.
        ASSERT_TRUE(social->Authenticated());
    }
};

// Follows a score from the report through the local service to the screen, then pages to an empty
// board and closes the screen.
TEST(ServiceScreens, TheLeaderboardShowsTheCourseBoardWithThePlayersRowMarked) {
    LocalWorld t;
    ASSERT_NE(t.social->Local(), nullptr);
    t.SignIn();
    t.social->ReportScore("strikeisles.flat.100", 137);
    // The success line is logged by the report's completion, which needs a frame to arrive.
    t.Frames(1);
    EXPECT_TRUE(t.Logged("success report score."));
    t.social->ShowLeaderboardUI();
    t.Frames(3);
    auto* screen = t.w->FindObjectOfType<LeaderboardScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->BoardId(), "strikeisles.flat.100");
    const auto texts = Texts(screen->gameObject());
    EXPECT_TRUE(Has(texts, "Flat 1"));
    EXPECT_TRUE(Has(texts, "137"));
    // The marker and the name are looked for as one string, so the mark must sit on the player's
    // own row.
    EXPECT_TRUE(Has(texts, "▶ " + t.social->Local()->PlayerName()));
    EXPECT_FALSE(Has(texts, "No scores yet"));
    screen->NextBoard();  // the UpDown course's board, still empty
    t.Frames(1);
    EXPECT_TRUE(Has(Texts(screen->gameObject()), "No scores yet"));
    screen->Close();
    // The closed screen is looked for only after a frame has run, when its object is gone.
    t.Frames(1);
    EXPECT_EQ(t.w->FindObjectOfType<LeaderboardScreen>(), nullptr);
}

TEST(ServiceScreens, TheAchievementScreenShowsProgressAndUnlocks) {
    LocalWorld t;
    t.SignIn();
    // Reported without a step count this unlocks outright, while 12 of 50 steps leaves Strike50
    // locked; hence one unlocked and the text "12 / 50".
    t.social->ReportAchievement("FirstStrike");
    t.social->ReportAchievement("Strike50", 12);
    t.Frames(1);
    t.social->ShowAchievementsUI();
    t.Frames(3);
    auto* screen = t.w->FindObjectOfType<AchievementScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->UnlockedCount(), 1);
    const auto texts = Texts(screen->gameObject());
    EXPECT_TRUE(Has(texts, "Throw your first strike"));
    EXPECT_TRUE(Has(texts, "Unlocked "));
    EXPECT_TRUE(Has(texts, "12 / 50"));
    // The page label is built from PageCount, so a longer achievement table does not break the
    // test.
    EXPECT_TRUE(Has(texts, "1 / " + std::to_string(screen->PageCount())));
}

TEST(AchievementNotice, ShowsEachQueuedNoticeOnceThenHides) {
    // Each language gets a world of its own, so the queue, the count and the captured log start
    // afresh.
    for (auto lang : {engine::SystemLanguage::English, engine::SystemLanguage::Japanese}) {
        SocialWorld t;
        // Set before the window is created, so the language is in place when it picks its text
        // folder.
        t.w->platform().language = lang;
        ASSERT_NE(t.w->Instantiate("Prefab/Gui/AchievementWindow"), nullptr);
        t.Frames(1);
        auto* win = t.w->FindObjectOfType<AchievementWindow>();
        ASSERT_NE(win, nullptr);
        EXPECT_FALSE(win->IsShowing());
        // Queuing alone opens nothing; ShowUnlockAchievement starts with the first queued name, so
        // FirstStrike comes before Perfect300.
        win->UnlockAchievement("FirstStrike");
        win->UnlockAchievement("Perfect300");
        win->ShowUnlockAchievement();
        const std::string folder = lang == engine::SystemLanguage::Japanese ? "jp/" : "en/";
        EXPECT_TRUE(t.Logged("Achievement Open = Text/" + folder + "Achievement/FirstStrike"));
        EXPECT_TRUE(win->IsShowing());
        EXPECT_NE(win->textMesh->text.find(lang == engine::SystemLanguage::Japanese ? "はじめてのストライク"
                                                                                   : "Throw your first strike"),
                  std::string::npos);
        t.Frames(30);
        win->NextAchievement();
        EXPECT_TRUE(t.Logged("Achievement Open = Text/" + folder + "Achievement/Perfect300"));
        // With both notices shown, a further step finds no next one and hides the window.
        win->NextAchievement();
        EXPECT_FALSE(win->IsShowing());
        // The count stays at 2 after the window hides: it tells how many were queued, not how many
        // are still waiting.
        EXPECT_EQ(win->UnlockAchievementNum(), 2);
        EXPECT_TRUE(t.Logged("2, 2"));
    }
    // A name without a text file must log the missing path and leave the window's text empty.
    SocialWorld t;
    t.w->Instantiate("Prefab/Gui/AchievementWindow");
    t.Frames(1);
    auto* win = t.w->FindObjectOfType<AchievementWindow>();
    win->UnlockAchievement("NoSuchAchievement");
    win->ShowUnlockAchievement();
    // Either spelling of the message passes, with or without a space after the colon.
    EXPECT_TRUE(t.w->log().ContainsPart("Missing:Text/en/Achievement/NoSuchAchievement") ||
                t.w->log().ContainsPart("Missing: Text/en/Achievement/NoSuchAchievement"));
    EXPECT_EQ(win->textMesh->text, "");
}

}  // namespace
