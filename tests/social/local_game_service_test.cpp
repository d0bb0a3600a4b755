// The desktop game service: profiles, leaderboards and achievements kept in its own file, safe
// against damage and bad identifiers, completing on a later frame.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "game/social/local_game_service.h"
#include "gamecore/gamecore_support.h"

using namespace game;

namespace {

// Test bench around one scratch folder. Restart swaps only the service, so the file, captured log,
// opened screens and completion results carry over from run to run, and what a new run knows must
// come from the file.
struct Service {
    gctest::Scratch scratch;
    engine::Log log;
    std::vector<ServiceScreen> screens;
    std::unique_ptr<LocalGameService> s;
    std::vector<bool> results;

    Service() {
        log.SetCapture(true);
        log.SetStderrLevel(engine::LogLevel::None);
        // A test begins signed out, with alice chosen and no service file written yet.
        Restart("alice");
    }
    // A new run of the game: a new service over the same folder, the player choosing a profile
    // (empty: none chosen; the system user is "sysuser").
    void Restart(const std::string& player, const std::string& day = "2026-12-25") {
        LocalGameService::Config c;
        c.folder = scratch.Data();
        c.playerName = "sysuser";
        // The lambda copies day because it is called after Restart has returned. A fixed day makes
        // the stored dates predictable.
        c.today = [day] { return day; };
        c.showScreen = [this](ServiceScreen sc) { screens.push_back(sc); };
        s = std::make_unique<LocalGameService>(c, log);
        // Every new service is given this target of 10 steps again. The other achievement ids in
        // these tests are left undefined on purpose.
        s->DefineAchievement("ach.strikes", 10);
        if (!player.empty()) s->SetProfileName(player);
    }
    // Makes a completion that appends its outcome to results, so the vector shows both how many
    // calls have finished and in what order.
    engine::GameService::Done Record() {
        return [this](bool ok) { results.push_back(ok); };
    }
    // Authenticate's completion arrives only in Update, so the state is read after it. Each call
    // adds one entry to results, which later expectations have to count.
    bool SignIn() {
        s->Authenticate(Record());
        s->Update();
        return s->IsSignedIn();
    }
    std::string File() const { return s->FilePath(); }
    std::string Read() const {
        std::ifstream f(File());
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

// Three runs over one folder: alice scores 120 and then 90, bob scores 150, and alice returns to
// read the board.
TEST(LocalGameService, ScoresStayOnTheBoardAcrossRunsAndKeepEachPlayersBest) {
    Service t;
    ASSERT_TRUE(t.SignIn());
    t.s->ReportScore("board.100", 120, t.Record());
    // The single entry is the sign-in's; the score's own result joins it after Update, giving the
    // two trues below.
    EXPECT_EQ(t.results.size(), 1u) << "completions wait for the next frame";
    t.s->Update();
    EXPECT_EQ(t.results, (std::vector<bool>{true, true}));
    // The lower score must leave both the 120 and its date untouched, which the third run checks.
    t.s->ReportScore("board.100", 90, t.Record());  // not a new best

    t.Restart("bob", "2026-12-26");
    ASSERT_TRUE(t.SignIn());
    t.s->ReportScore("  board.100 \n", 150, t.Record());  // white space around the id is trimmed
    t.s->Update();

    t.Restart("alice", "2026-12-27");
    ASSERT_TRUE(t.SignIn());
    // Rows come highest score first, so bob's 150 precedes alice's 120, and bob's padded id has
    // reached the same board.
    const auto rows = t.s->Leaderboard("board.100");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].player, "bob");
    EXPECT_EQ(rows[0].score, 150);
    EXPECT_EQ(rows[0].date, "2026-12-26");
    EXPECT_EQ(rows[1].player, "alice");
    EXPECT_EQ(rows[1].score, 120);
    EXPECT_EQ(rows[1].date, "2026-12-25");
    EXPECT_EQ(t.s->PlayerName(), "alice");
    t.Restart("");
    ASSERT_TRUE(t.SignIn());
    EXPECT_EQ(t.s->PlayerName(), "alice") << "the profile last used, not the system user's";
}

// The bench chose alice but never signed her in, so that choice leaves no last-used profile behind
// and the system user's name applies.
TEST(LocalGameService, AFirstSignInUsesTheSystemUsersName) {
    Service t;
    t.Restart("");
    ASSERT_TRUE(t.SignIn());
    EXPECT_EQ(t.s->PlayerName(), "sysuser");
}

// A refused call still completes, with false, on the next Update, and creates no file. The same
// holds again after a sign-out.
TEST(LocalGameService, SignedOutNothingIsRecorded) {
    Service t;
    t.s->ReportScore("board", 10, t.Record());
    t.s->ReportProgress("ach.one", 100, t.Record());
    t.s->IncrementAchievement("ach.strikes", 3, t.Record());
    t.s->Update();
    EXPECT_EQ(t.results, (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(std::filesystem::exists(t.File()));
    ASSERT_TRUE(t.SignIn());
    t.s->SignOut();
    t.s->ReportScore("board", 10, t.Record());
    t.s->Update();
    EXPECT_EQ(t.results.back(), false);
    // The board is empty although 10 was reported twice, once before the sign-in and once after
    // the sign-out.
    EXPECT_TRUE(t.s->Leaderboard("board").empty());
}

// The memory lives in the file: it survives a restart, but the new run must still authenticate,
// and signing out erases it for later runs.
TEST(LocalGameService, ASignInIsRememberedUntilTheSignOut) {
    Service t;
    EXPECT_FALSE(t.s->RemembersSignIn());
    ASSERT_TRUE(t.SignIn());
    t.Restart("alice");
    EXPECT_TRUE(t.s->RemembersSignIn());
    EXPECT_FALSE(t.s->IsSignedIn()) << "remembering is not being signed in";
    ASSERT_TRUE(t.SignIn());
    t.s->SignOut();
    t.Restart("alice");
    EXPECT_FALSE(t.s->RemembersSignIn());
}

TEST(LocalGameService, AchievementsUnlockAtTheirTargetAndStayUnlocked) {
    Service t;
    ASSERT_TRUE(t.SignIn());
    t.s->IncrementAchievement("ach.strikes", 4, t.Record());
    EXPECT_EQ(t.s->Achievement("ach.strikes").steps, 4);
    EXPECT_FALSE(t.s->Achievement("ach.strikes").unlocked);
    // 4 + 40 would be 44, but steps stop at the target of 10, which also unlocks the achievement.
    t.s->IncrementAchievement("ach.strikes", 40, t.Record());
    EXPECT_EQ(t.s->Achievement("ach.strikes").steps, 10);
    EXPECT_TRUE(t.s->Achievement("ach.strikes").unlocked);
    t.s->ReportProgress("ach.one", 100, t.Record());
    t.s->ReportProgress("ach.one", 20, t.Record());  // progress never goes back
    t.s->IncrementAchievement("ach.unknown", 1, t.Record());  // not defined as incremental
    t.s->Update();
    // In order: the sign-in, two increments, two progress reports and the undefined id. The lower
    // progress of 20 still succeeds; it just changes nothing.
    EXPECT_EQ(t.results, (std::vector<bool>{true, true, true, true, true, false}));
    t.Restart("alice");
    ASSERT_TRUE(t.SignIn());
    EXPECT_TRUE(t.s->Achievement("ach.one").unlocked);
    EXPECT_EQ(t.s->Achievement("ach.one").date, "2026-12-25");
    EXPECT_TRUE(t.s->Achievement("ach.strikes").unlocked);
    t.Restart("carol");
    ASSERT_TRUE(t.SignIn());
    EXPECT_FALSE(t.s->Achievement("ach.one").unlocked) << "achievements are per profile";
}

TEST(LocalGameService, BadIdentifiersAreRefusedWithAnErrorLine) {
    Service t;
    ASSERT_TRUE(t.SignIn());
    // Covers an id that is empty, one that trims to empty, and ones with a control character, a
    // space or a tab inside. Only white space at the ends is forgiven.
    for (const char* id : {"", "   ", "board\x01x", "two words", "tab\there"}) {
        // Cleared on each pass so that every id must produce its own error line.
        t.log.ClearCaptured();
        t.s->ReportScore(id, 5, t.Record());
        t.s->Update();
        EXPECT_FALSE(t.results.back()) << id;
        EXPECT_TRUE(t.log.ContainsPart("is not usable")) << id;
    }
    EXPECT_TRUE(t.s->LeaderboardIds().empty());
    EXPECT_EQ(CleanServiceId(" board.1 "), "board.1");
    // An empty result is how CleanServiceId signals refusal, here for an id of 129 characters.
    EXPECT_EQ(CleanServiceId(std::string(129, 'a')), "");
}

TEST(LocalGameService, ADamagedFileIsSetAsideAndReportedNeverReplacedSilently) {
    // Besides broken syntax, valid JSON with the wrong types or ranges counts as damage:
    // 18446744073709551615 is 2^64 - 1, while int64 ends at 2^63 - 1.
    const std::string damaged[] = {
        "{\"leaderboards\": {\"b\": {\"alice\": {\"score\": 1e30}}}}",                   // not a 64-bit score
        "{\"leaderboards\": {\"b\": {\"alice\": {\"score\": 18446744073709551615}}}}",   // past int64
        "{\"profiles\": [1, 2]}",
        "{\"leaderboards\": ",
        "\x89PNG garbage",
    };
    for (const std::string& text : damaged) {
        Service t;
        // Written after the service was built and before the sign-in, because signing in is what
        // reads the file.
        std::ofstream(t.File(), std::ios::binary) << text;
        ASSERT_TRUE(t.SignIn()) << text;
        EXPECT_TRUE(t.log.ContainsPart("damaged")) << text;
        std::ifstream aside(t.File() + ".damaged", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), text) << "kept as it was";
        // After the damage is set aside the service carries on with a fresh file, which takes new
        // scores and holds none of the old text.
        t.s->ReportScore("b", 7, t.Record());
        t.s->Update();
        EXPECT_EQ(t.s->Leaderboard("b").at(0).score, 7);
        EXPECT_EQ(t.Read().find("1e30"), std::string::npos);
    }
    {
        // A second damaged file does not overwrite the first one set aside.
        Service t;
        std::ofstream(t.File()) << "first";
        t.SignIn();
        std::ofstream(t.File()) << "second";
        // Signing in again on the same service rereads the file, so the second damage is found
        // without a restart and gets a numbered name.
        t.SignIn();
        EXPECT_TRUE(std::filesystem::exists(t.File() + ".damaged"));
        EXPECT_TRUE(std::filesystem::exists(t.File() + ".damaged.1"));
    }
}

// Unlike damaged content, a path that cannot be read makes the sign-in itself fail, and what
// stands there is neither moved nor replaced.
TEST(LocalGameService, AFileThatCannotBeReadIsLeftAlone) {
    Service t;
    std::filesystem::create_directory(t.File());  // a folder in the file's place
    EXPECT_FALSE(t.SignIn());
    EXPECT_EQ(t.results, (std::vector<bool>{false}));
    EXPECT_TRUE(t.log.ContainsPart("cannot be read"));
    EXPECT_TRUE(std::filesystem::is_directory(t.File()));
}

// Opening a screen needs no sign-in and no Update: the presenter is called at once, in call order.
TEST(LocalGameService, ScreensGoToThePresenter) {
    Service t;
    t.s->ShowLeaderboardUI();
    t.s->ShowAchievementsUI();
    EXPECT_EQ(t.screens, (std::vector<ServiceScreen>{ServiceScreen::Leaderboard, ServiceScreen::Achievements}));
}

}  // namespace
