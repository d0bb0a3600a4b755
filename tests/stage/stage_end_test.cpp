// The end of a stage: the clear and failure sequences, the result screen, the tutorial's clear,
// leaving for stage select, a bad frame limit, and the run summary's figures.
#include "stage_fixture.h"

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/platform/app.h"

namespace stage_test {
namespace {

// A stage won by a single strike within two strokes. One stroke stays within the first star
// figure, 1, which is why the clear test expects three stars. The ball thrown picks the ending:
// Ball(10) clears, while Ball(3) with strokeLimit lowered to 1 fails.
StageRecord OneStrikeClears() {
    StageRecord r;
    r.limit = LimitType::Stroke;
    r.strokeLimit = 2;
    r.clear = ClearType::Strike;
    r.clearScore = 1;
    r.strokeStars = {1, 2, 3, 0};
    return r;
}

TEST(StageEnd, ClearRunsTheEndCameraThenOpensTheResultAfterFiveSeconds) {
    StageWorld s(OneStrikeClears());
    s.Frames(1);
    // Set after the first frame, yet the result and the stored rank below must both carry UpDown,
    // so the stage has to read the class later than its start.
    s.gm().SetClassType(ClassType::UpDown);
    s.Ball(10);
    EXPECT_TRUE(s.stage().IsGameClear());
    EXPECT_TRUE(s.stage().IsResult());  // stays set: the pins report no more
    EXPECT_EQ(s.stage().GetResultStar(), int(ResultStar::Three));
    EXPECT_EQ(s.stage().CurrentCamera(), s.endCamera());
    EXPECT_TRUE(s.log().Has("Player.StartGameClear(Cleared)"));
    EXPECT_TRUE(s.production()->MissionClearAnimation->gameObject().activeSelf());
    EXPECT_TRUE(s.hudObject("productGUI")->activeSelf());
    EXPECT_EQ(s.gm().GetPlayerData().playCount, 1);
    // Taken once the ball has ended the stage, so a later StartIdle shows up as a difference in
    // the last check.
    const int turns = s.player()->idleCount;
    // 4.9 and then 0.2 seconds put the two checks on either side of the five-second mark, so an
    // opening that is clearly early or late fails.
    s.Seconds(4.9f);
    EXPECT_FALSE(s.result()->IsOpen());
    s.Seconds(0.2f);
    ASSERT_TRUE(s.result()->IsOpen());
    EXPECT_TRUE(s.hudObject("resultGUI")->activeSelf());
    EXPECT_EQ(s.result()->Info().clearStroke, 1);
    EXPECT_EQ(s.result()->Info().limitType, LimitType::Stroke);
    EXPECT_EQ(s.result()->Info().classType, ClassType::UpDown);
    EXPECT_EQ(s.result()->StarCount(), 3);
    EXPECT_EQ(s.gm().GetClearRank(ClassType::UpDown, 0), 3);
    EXPECT_EQ(s.player()->idleCount, turns);  // no turn comes back
}

TEST(StageEnd, FailureBannerEndLeadsToTheResultThreeSecondsLater) {
    StageRecord r = OneStrikeClears();
    r.strokeLimit = 1;
    StageWorld s(r);
    // Read beforehand because the check is that the rank stays as it was, whatever value a new
    // save starts with.
    const int rankBefore = s.gm().GetClearRank(ClassType::Flat, 0);
    s.Frames(1);
    s.Ball(3);
    ASSERT_TRUE(s.stage().IsGameOver());
    EXPECT_EQ(s.stage().GetResultStar(), kNoResultStar);
    EXPECT_TRUE(s.log().Has("Player.StartGameClear(Failed)"));
    EXPECT_EQ(s.stage().CurrentCamera(), s.endCamera());
    // Longer than the five seconds after which a clear opens its result, so a result opened by
    // that timer would show here.
    s.Seconds(6.0f);
    EXPECT_FALSE(s.result()->IsOpen());  // waits for the banner
    // The banner's animation reports its end by name.
    s.world().SendMessage(s.production()->gameObject(), "EndMissionFailfdAnimation");
    EXPECT_TRUE(s.world().log().Contains("GameOver"));
    s.Seconds(2.9f);
    EXPECT_FALSE(s.result()->IsOpen());
    s.Seconds(0.2f);
    EXPECT_TRUE(s.result()->IsOpen());
    EXPECT_EQ(s.result()->StarCount(), 0);
    EXPECT_EQ(s.gm().GetClearRank(ClassType::Flat, 0), rankBefore);  // a lost stage records nothing
    EXPECT_TRUE(s.hudObject("resultGUI")->activeSelf());
}

TEST(StageEnd, TutorialClearMovesTheTutorialOnInsteadOfShowingResults) {
    StageWorld s(OneStrikeClears());
    s.world().CreateGameObject("Tutorial").AddComponent<FakeTutorial>();
    s.Frames(1);
    s.gm().SetIsTutorial(true);
    s.Ball(10);
    // Past the mark at which the same clear opens the result when no tutorial runs, so a closed
    // result here is not just an early look.
    s.Seconds(5.1f);
    EXPECT_TRUE(s.log().Has("Tutorial.TouchToNext"));
    EXPECT_FALSE(s.result()->IsOpen());
}

TEST(StageEnd, GotoTitleSavesAndLoadsStageSelectOnTheNextFrame) {
    for (bool hasStageSelect : {true, false}) {
        SCOPED_TRACE(hasStageSelect ? "with stage select" : "before stage select exists");
        StageWorld s({});
        // The fixture's constructor writes this scene file, so it has to be removed after the
        // world is built and before GotoTitle is called.
        if (!hasStageSelect) std::filesystem::remove(s.assetRoot() / "Scenes" / "StageSelect.json");
        s.Frames(1);
        s.stage().GotoTitle();
        EXPECT_TRUE(s.log().Has("Pause.VanishButton"));
        EXPECT_FALSE(s.world().log().ContainsPart("LoadNextScene:"));
        s.Frames(1);
        // Until the game has a stage select, the same course is played again.
        EXPECT_TRUE(s.world().log().Contains("LoadNextScene:" + (hasStageSelect ? std::string("StageSelect")
                                                                                 : s.sceneName())));
    }
}

TEST(StageBadInput, FrameLimitOutsideTheTablesIsClampedWithOneErrorNamingTheRecord) {
    struct Case {
        int frameLimit, used;
    };
    for (Case c : {Case{11, 10}, Case{0, 1}, Case{-3, 1}}) {
        SCOPED_TRACE(c.frameLimit);
        StageRecord r;
        r.frameLimit = c.frameLimit;
        r.clearScore = 1000;
        // No frame is stepped in this loop: the error line and the clamped limit must both be
        // there when the constructor returns.
        StageWorld s(r);
        // One check, one line, and it says what is used.
        EXPECT_EQ(s.world().log().CountPart("'_FrameLimit'"), 1);
        EXPECT_TRUE(s.world().log().ContainsPart("Stage/StageInfo101.json: field '_FrameLimit': " +
                                                 std::to_string(c.frameLimit) + " is outside 1-10, the frame " +
                                                 "tables' size; using " + std::to_string(c.used)));
        EXPECT_EQ(s.stage().GetFrameLimit(), c.used);
        EXPECT_EQ(s.stage().NowLimit(), c.used);
    }
    {
        // A time stage may leave the frame count out.
        StageRecord r;
        r.limit = LimitType::Time;
        r.frameLimit = 0;
        StageWorld s(r);
        EXPECT_EQ(s.world().log().CountPart("'_FrameLimit'"), 0);
    }
    {
        StageRecord r;
        r.frameLimit = 11;
        // Beyond the 300 points that ten frames can give, so the score cannot clear the stage and
        // the frame limit has to end it.
        r.clearScore = 1000;
        StageWorld s(r);
        s.Frames(1);
        // Ten strikes and two bonus balls fill ten frames at 30 points each, 300 in all, and the
        // last box has index 9.
        for (int i = 0; i < 12; ++i) s.Ball(10);
        EXPECT_EQ(s.stage().Score(), 300);
        EXPECT_TRUE(s.stage().IsGameOver());
        EXPECT_TRUE(s.log().Has("Frame.SetNowScore(300,9)"));
    }
    {
        StageRecord r;
        r.frameLimit = 0;
        r.clearScore = 1000;
        StageWorld s(r);
        s.Frames(1);
        // The limit of 0 is used as 1, so one open frame of 4 + 3 = 7 ends the stage.
        s.Ball(4);
        s.Ball(3);
        EXPECT_TRUE(s.stage().IsGameOver());
        EXPECT_EQ(s.stage().Score(), 7);
    }
}

TEST(StageSummary, GameObjectCarriesTheStageFigures) {
    StageRecord r;
    r.frameLimit = 2;
    r.clear = ClearType::Score;
    r.clearScore = 10;
    StageWorld s(r);
    s.Frames(1);
    // The steps of Throw are written out because this strike mixes coin values: nine pins at 1
    // coin and one gold pin at 10 make 19.
    s.stage().StartShotPlayer(engine::Vector3(0, 0, 1));
    s.stage().ShotBall(engine::Vector3(0, 0, 5));
    s.KnockPins(9, 1);
    s.KnockPins(1, 10, true);
    s.stage().ScoreResult();
    // The score sequence of the strike must finish before the next ball is thrown.
    ASSERT_TRUE(s.UntilTurnOrEnd());
    s.Ball(3);
    s.Ball(4);
    s.Frames(1);
    const auto& g = s.world().Get<engine::RunSummary>()->game;
    // The strike takes the next two balls as its bonus, 10 + 3 + 4 = 17, and the second frame adds
    // 7, which makes 24.
    EXPECT_EQ(g["score"], 24);
    EXPECT_EQ(g["frameTotals"], engine::Json::array({17, 7}));
    EXPECT_EQ(g["strikes"], 1);
    EXPECT_EQ(g["spares"], 0);
    // Pins are counted without bonuses, 10 + 3 + 4, so this 17 matches the first frame's total
    // only by chance.
    EXPECT_EQ(g["pinsDown"], 17);
    EXPECT_EQ(g["goldPins"], 1);
    EXPECT_EQ(g["coins"], 19 + 7);
    EXPECT_EQ(g["shots"], 3);
    EXPECT_EQ(g["cleared"], true);
    EXPECT_EQ(g["lost"], false);
    // The score of 24 passes the clear score of 10 without earning a star, so cleared and starRank
    // have to be reported separately.
    EXPECT_EQ(g["starRank"], int(ResultStar::None));
    EXPECT_TRUE(g.contains("elapsedTime"));
}

}  // namespace
}  // namespace stage_test
