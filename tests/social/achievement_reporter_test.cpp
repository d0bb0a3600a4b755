// At a stage end the play counters move on, the achievements they reach are reported, and the
// newly reached ones are announced once, only while signed in.
#include <set>

#include "game/social/achievement_reporter.h"
#include "social_support.h"

using namespace game;
using socialtest::SocialWorld;

namespace {

const char* kTable = R"({"_Achievements": [
  {"name": "FirstClear", "id": "a.first", "num": 1, "achievementType": "PlayCount"},
  {"name": "Strike3", "id": "a.strike3", "num": 3, "isIncrementalAchievement": true, "achievementType": "StrikeCount"},
  {"name": "Score150", "id": "a.score150", "num": 150, "achievementType": "HighScore"},
  {"name": "Flat1", "id": "a.flat1", "num": 1, "achievementType": "FlatClear"},
  {"name": "Gold2", "id": "a.gold2", "num": 2, "isIncrementalAchievement": true, "achievementType": "GoldPinDown"}
]})";

struct ReporterWorld : SocialWorld {
    ReporterWorld() : SocialWorld(false) {
        scratch.WriteAsset("AchievementInfo.json", kTable);
        Start(true);
    }
    // A stage as the stage end leaves it: the play counted, the course's rank recorded.
    std::vector<std::string> EndStage(StagePlayFigures f) {
        if (f.cleared) {
            ++gm->GetPlayerData().playCount;
            if (f.firstClear) gm->SetClearRank(f.classType, 0, 1);
        }
        gm->GetPlayerData().totalPinCount += f.pinsDown;
        service->calls.clear();
        return ReportStageAchievements(*social, *gm, f);
    }
};

TEST(AchievementReporter, ReportsFromTheCountersAndAnnouncesEachOnce) {
    ReporterWorld t;
    t.social->LogIn();
    t.Frames(1);
    StagePlayFigures first{ClassType::Flat, true, true, 160, 2, 1, 40, 1};
    auto notices = t.EndStage(first);
    EXPECT_EQ(notices, (std::vector<std::string>{"FirstClear", "Score150", "Flat1"}));
    EXPECT_EQ(t.service->calls, (std::vector<std::string>{"progress a.first 100", "increment a.strike3 2",
                                                          "progress a.score150 100", "progress a.flat1 100",
                                                          "increment a.gold2 1"}));
    EXPECT_EQ(t.gm->GetPlayerData().strikeCount, 2);
    EXPECT_EQ(t.gm->GetPlayerData().spareCount, 1);
    EXPECT_EQ(t.gm->GetPlayerData().totalGoldPinCount, 1);

    // The second stage crosses the incremental targets; the one-shot ones are not sent again.
    StagePlayFigures second{ClassType::Flat, true, false, 90, 1, 0, 30, 1};
    notices = t.EndStage(second);
    EXPECT_EQ(notices, (std::vector<std::string>{"Strike3", "Gold2"}));
    EXPECT_EQ(t.service->calls, (std::vector<std::string>{"increment a.strike3 1", "increment a.gold2 1"}));

    // Past the targets nothing is announced again.
    notices = t.EndStage({ClassType::Flat, true, false, 200, 4, 0, 30, 3});
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(t.gm->Data().achievementData.IsUnlockAchievement(0));
    EXPECT_TRUE(t.gm->Data().achievementData.IsUnlockAchievement(1));
}

TEST(AchievementReporter, SignedOutNothingIsAnnouncedAndOneShotsWaitForTheNextSignIn) {
    ReporterWorld t;
    auto notices = t.EndStage({ClassType::Flat, true, true, 100, 1, 0, 20, 0});
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(t.service->calls.empty());
    EXPECT_EQ(t.gm->GetPlayerData().strikeCount, 1) << "the counters still count";
    t.social->LogIn();
    t.Frames(1);
    notices = t.EndStage({ClassType::Flat, false, false, 40, 0, 0, 5, 0});
    EXPECT_EQ(notices, (std::vector<std::string>{"FirstClear", "Flat1"}));
}

}  // namespace
