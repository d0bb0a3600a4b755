// The game-service manager: sign-in, screens that wait for a fresh sign-in, score and
// achievement reports, and the achievement table's lookups.
#include <set>

#include "social_support.h"

using namespace game;
using socialtest::SocialWorld;

namespace {

// The records differ in what a lookup or a report can stumble on: a step-counted record beside a
// one-step one, one name shared by two records, and an empty id. Only the first two carry an
// Android id, which the platform switch in the lookup test relies on.
const char* kTable = R"({"_Achievements": [
  {"name": "Strikes", "id": "ios.strikes", "id_Android": "and.strikes", "num": 10, "isIncrementalAchievement": true,
   "achievementType": "StrikeCount"},
  {"name": "Score", "id": "ios.score", "id_Android": "and.score", "num": 150, "achievementType": "HighScore"},
  {"name": "Twice", "id": "ios.twice.a", "num": 1, "achievementType": "PlayCount"},
  {"name": "Twice", "id": "ios.twice.b", "num": 5, "isIncrementalAchievement": true, "achievementType": "PlayCount"},
  {"name": "NoId", "id": "", "num": 1, "achievementType": "PlayCount"}
]})";

// The base is built without a recording service and only creates the scratch folder and a first
// world. The table is then written and Start runs again, because the system scene has to load with
// the asset already in place. The second world replaces the first, so service and social point
// into the second.
struct TableWorld : SocialWorld {
    TableWorld() : SocialWorld(false) {
        scratch.WriteAsset("AchievementInfo.json", kTable);
        Start(true);
    }
    // Leaves the call list empty, so a test sees only what it asks for after signing in. The
    // ASSERT returns from this helper alone; the test that called it carries on.
    void SignIn() {
        social->LogIn();
        Frames(1);
        ASSERT_TRUE(social->Authenticated());
        service->calls.clear();
    }
};

TEST(SocialSignIn, CompletesOnALaterFrameAndLogsTheOutcome) {
    for (bool ok : {true, false}) {
        SocialWorld s;
        // Set before LogIn, because the service fixes the outcome when it is asked to
        // authenticate, not when it completes.
        s.service->signInSucceeds = ok;
        s.social->LogIn();
        EXPECT_FALSE(s.social->Authenticated()) << "nothing completes inside the call";
        s.Frames(1);
        EXPECT_EQ(s.social->Authenticated(), ok);
        EXPECT_TRUE(s.Logged(ok ? "complete login to social." : "failed login."));
        EXPECT_TRUE(s.Logged("compleatLeaderboard"));
    }
    SocialWorld s;
    s.social->LogIn();
    s.Frames(1);
    s.social->LogOut();
    EXPECT_FALSE(s.social->Authenticated());
    EXPECT_TRUE(s.Logged("ログアウトボタンがタッチされました。"));
    EXPECT_EQ(s.service->calls.back(), "signout");
}

TEST(SocialScreens, OpenOnlyAfterAFreshSignInThatFollowsASuccessfulOne) {
    {
        // Signed out: the request only starts a sign-in; nothing opens when it completes.
        SocialWorld s;
        s.social->ShowAchievementsUI();
        s.Frames(2);
        // The whole list is compared, so a second sign-in or a "screen achievements" entry would
        // fail here, even after the extra frame.
        EXPECT_EQ(s.service->calls, (std::vector<std::string>{"auth"}));
        EXPECT_TRUE(s.social->Authenticated());
        EXPECT_FALSE(s.Logged("ShowAchievementsUI"));
    }
    {
        // Signed in: the screen opens when the new sign-in completes, even a failed one.
        SocialWorld s;
        s.social->LogIn();
        s.Frames(1);
        // ShowLeaderboardUI starts its own sign-in, so this decides the second attempt; the first
        // has already succeeded.
        s.service->signInSucceeds = false;
        s.social->ShowLeaderboardUI();
        EXPECT_TRUE(s.Logged("ShowLeaderboardUI"));
        EXPECT_FALSE(s.social->Authenticated()) << "the manager counts as signed out during the sign-in";
        EXPECT_EQ(s.service->calls.back(), "auth");
        s.Frames(1);
        EXPECT_EQ(s.service->calls.back(), "screen leaderboard");
        EXPECT_FALSE(s.social->Authenticated());
        // The request is used up although the sign-in failed, so the flag does not stay set for a
        // later one.
        EXPECT_FALSE(s.social->mIsShowLeaderboard);
    }
}

TEST(SocialReports, DroppedWhileSignedOutOrInTheEditor) {
    {
        TableWorld t;
        t.social->ReportScore("board", 120);
        t.social->ReportAchievement("Score");
        t.social->ReportAchievement("Strikes", 3);
        t.Frames(1);
        EXPECT_TRUE(t.service->calls.empty());
    }
    {
        SocialWorld s(true, /*editor=*/true);
        s.social->LogIn();
        s.Frames(2);
        EXPECT_FALSE(s.social->Authenticated());
        s.social->ReportScore("board", 120);
        // The list was never cleared, so being empty also shows that LogIn did not reach the
        // service in the editor.
        EXPECT_TRUE(s.service->calls.empty());
    }
}

TEST(SocialReports, AchievementsByNameToEveryMatchingRecord) {
    TableWorld t;
    t.SignIn();
    struct Case {
        std::string name;
        float num;  // < 0: the one-step form
        std::vector<std::string> calls;
    };
    // With an amount, an incremental record gets whole steps, so 2.9 sends 2 and 0 sends nothing.
    // A record without that flag gets 100 percent, even for 2.9 against a target of 150. "Twice"
    // reports to both its records in table order, each in the form its own flag asks for.
    const Case cases[] = {
        {"Strikes", 2.9f, {"increment ios.strikes 2"}},
        {"Score", 2.9f, {"progress ios.score 100"}},
        {"Strikes", 0.0f, {}},
        {"Strikes", -1, {"increment ios.strikes 1"}},
        {"Twice", -1, {"progress ios.twice.a 100", "increment ios.twice.b 1"}},
        {"NoId", -1, {}},
        {"Unknown", -1, {}},
    };
    for (const Case& c : cases) {
        t.service->calls.clear();
        if (c.num < 0) t.social->ReportAchievement(c.name);
        else t.social->ReportAchievement(c.name, c.num);
        EXPECT_EQ(t.service->calls, c.calls) << c.name << " " << c.num;
    }
    t.Frames(1);
    EXPECT_TRUE(t.Logged("success report progress."));
    // Nine billion does not fit in 32 bits, so the score must stay 64-bit all the way to the
    // service.
    t.social->ReportScore("board", 9000000000LL);
    t.Frames(1);
    EXPECT_EQ(t.service->calls.back(), "score board 9000000000");
    EXPECT_TRUE(t.Logged("success report score."));
}

TEST(SocialTable, LookupsSkipRecordsWithoutAnIdForThePlatform) {
    TableWorld t;
    // The count includes the record with the empty id, so an index below it can still give
    // nullptr.
    EXPECT_EQ(t.social->GetAchievementInfoNum(), 5);
    EXPECT_EQ(t.social->GetAchievementInfo(4), nullptr);   // empty id
    EXPECT_EQ(t.social->GetAchievementInfo(5), nullptr);   // past the end
    EXPECT_EQ(t.social->GetAchievementInfo(-1), nullptr);
    ASSERT_NE(t.social->GetAchievementInfo("Twice"), nullptr);
    EXPECT_EQ(t.social->GetAchievementInfo("Twice")->id, "ios.twice.a");  // the first in table order
    EXPECT_EQ(t.social->GetAchievementInfo("NoId"), nullptr);
    // The platform changes after the table was loaded, so the lookup must check the ids at the
    // time of the call.
    t.w->platform().kind = engine::PlatformKind::Android;
    EXPECT_EQ(t.social->GetAchievementInfo("Twice"), nullptr);  // no Android id
    EXPECT_EQ(t.social->GetAchievementInfo(0)->ID(engine::PlatformKind::Android), "and.strikes");
}

TEST(SocialManagerLifetime, ALaterCopyDestroysItself) {
    SocialWorld s;
    ASSERT_TRUE(s.w->LoadSceneFromJson(engine::Json::parse(R"({"objects": [{"template": "Prefab/System"}]})"), "again"));
    s.Frames(2);
    EXPECT_EQ(s.w->FindObjectsOfType<SocialManager>().size(), 1u);
    EXPECT_EQ(SocialManager::Instance(*s.w), s.social);
}

// The shipped table: every record has both ids, a target and a type, and names are unique.
TEST(SocialTable, ShippedAchievementsAreComplete) {
    SocialWorld s;
    std::set<std::string> names;
    // The lower bound keeps the loop below from passing on a table that failed to load.
    ASSERT_GE(s.social->GetAchievementInfoNum(), 20);
    for (int i = 0; i < s.social->GetAchievementInfoNum(); ++i) {
        const AchievementInfo* a = s.social->GetAchievementInfo(i);
        // A lookup also gives nullptr for an empty id on the current platform, so this covers the
        // id that is not checked by name below.
        ASSERT_NE(a, nullptr) << i;
        EXPECT_FALSE(a->id_Android.empty()) << a->name;
        EXPECT_GT(a->num, 0) << a->name;
        EXPECT_NE(a->achievementType, AchievementInfo::Type::Num) << a->name;
        EXPECT_TRUE(names.insert(a->name).second) << "duplicate " << a->name;
    }
    EXPECT_EQ(s.w->log().ErrorCount(), 0) << gctest::Dump(s.w->log());
}

}  // namespace
