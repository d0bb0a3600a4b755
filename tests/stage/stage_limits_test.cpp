// The time and stroke limits, the clear conditions with their HUD progress, and the star ranks.
#include "stage_fixture.h"

namespace stage_test {
namespace {

StageRecord TimeStage(float seconds, ClearType clear, int target) {
    StageRecord r;
    r.limit = LimitType::Time;
    r.timeLimit = seconds;
    r.clear = clear;
    r.clearScore = target;
    return r;
}

StageRecord StrokeStage(int strokes, ClearType clear, int target, bool continuity = false) {
    StageRecord r;
    r.limit = LimitType::Stroke;
    r.strokeLimit = strokes;
    r.clear = clear;
    r.clearScore = target;
    r.continuityStrike = continuity;
    return r;
}

TEST(StageTimeLimit, BannersStrikesOnlyAndTheCounterTruncatesTowardZero) {
    StageWorld s(TimeStage(60, ClearType::Strike, 5));
    s.Frames(1);
    s.FadeInDone();
    s.log().Clear();
    s.Ball(4);
    EXPECT_TRUE(s.log().Has("Chase.SetResult(None)"));
    s.Ball(0);
    EXPECT_TRUE(s.log().Has("Chase.SetResult(Miss)"));
    s.Ball(6);  // the set was reset after each throw: 6 of 10 is no spare here
    EXPECT_EQ(s.stage().SpareCount(), 0);
    s.Ball(10);
    EXPECT_TRUE(s.log().Has("Chase.SetResult(Strike)"));
    EXPECT_TRUE(s.log().Has("Player.StartResult(Strike)"));
    EXPECT_EQ(s.stage().StrikeCount(), 1);
    EXPECT_EQ(s.log().Count("Pins.ResetPins"), 4);
    EXPECT_FALSE(s.stage().IsGameClear());
    EXPECT_FALSE(s.stage().IsGameOver());
    // Every counter value is the remaining time truncated: never above the remaining seconds.
    auto& values = s.limitCounter()->values;
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front(), 60);  // the HUD's start-up shows the whole limit
    EXPECT_LT(values.back(), 60);
}

TEST(StageTimeLimit, CounterShowsZeroInTheLastSecondAndPauseStopsTheCount) {
    StageWorld s(TimeStage(2.5f, ClearType::Strike, 1));
    s.Frames(1);
    s.FadeInDone();
    s.Seconds(1.0f);
    s.gm().SetIsPause(true);
    const float before = s.stage().ElapsedTime();
    s.Seconds(3.0f);
    EXPECT_EQ(s.stage().ElapsedTime(), before);
    EXPECT_FALSE(s.stage().IsTimeOver());
    s.gm().SetIsPause(false);
    s.Seconds(1.0f);  // about 0.5 s left
    const float left = 2.5f - s.stage().ElapsedTime();
    ASSERT_GT(left, 0.0f);
    ASSERT_LT(left, 1.0f);
    EXPECT_EQ(s.limitCounter()->values.back(), 0);
    EXPECT_NE(std::find(s.limitCounter()->values.begin(), s.limitCounter()->values.end(), 1),
              s.limitCounter()->values.end());
}

TEST(StageTimeLimit, TimeRunningOutWhileWaitingScoresAnEmptyThrowAtOnceAndLoses) {
    StageWorld s(TimeStage(3, ClearType::Strike, 1));
    s.Frames(1);
    s.FadeInDone();
    s.Seconds(2.9f);
    EXPECT_FALSE(s.stage().IsTimeOver());
    s.Frames(4);
    EXPECT_TRUE(s.stage().IsTimeOver());
    // No waits: lost in the same frame, the failure banner is up.
    EXPECT_TRUE(s.stage().IsGameOver());
    EXPECT_TRUE(s.log().Has("Chase.SetResult(Miss)"));
    EXPECT_TRUE(s.world().log().Contains("MissionFaild"));
    EXPECT_TRUE(s.production()->MissionFaildAnimation->gameObject().activeSelf());
    EXPECT_TRUE(s.hudObject("productGUI")->activeSelf());
    EXPECT_EQ(s.stage().GetResultStar(), kNoResultStar);
    const float elapsed = s.stage().ElapsedTime();
    s.Seconds(2.0f);
    EXPECT_EQ(s.stage().ElapsedTime(), elapsed);  // the counting has ended
}

struct TimeStarCase {
    const char* name;
    float throwAt;   // seconds after play starts when the ball is released
    float rollFor;   // seconds the ball rolls before it rests
    int starOrLost;  // ResultStar, or -1 when the stage is lost
};
void PrintTo(const TimeStarCase& c, std::ostream* os) {
    *os << c.name;
}
class StageTimeStars : public testing::TestWithParam<TimeStarCase> {};

TEST_P(StageTimeStars, ClearingStrikeRanksByTheCountedTime) {
    const auto& c = GetParam();
    StageRecord r = TimeStage(60, ClearType::Strike, 1);
    r.timeStars = {30, 45, 60, 0};
    StageWorld s(r);
    s.Frames(1);
    s.FadeInDone();
    s.Seconds(c.throwAt);
    s.stage().StartShotPlayer(engine::Vector3(0, 0, 1));
    s.stage().ShotBall(engine::Vector3(0, 0, 5));
    s.Seconds(c.rollFor);
    s.KnockPins(c.starOrLost == kNoResultStar ? 3 : 10);
    s.stage().ScoreResult();
    ASSERT_TRUE(s.UntilTurnOrEnd());
    EXPECT_EQ(s.stage().GetResultStar(), c.starOrLost);
    EXPECT_EQ(s.stage().IsGameClear(), c.starOrLost != kNoResultStar);
    EXPECT_EQ(s.stage().IsGameOver(), c.starOrLost == kNoResultStar);
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, StageTimeStars,
    testing::Values(TimeStarCase{"FastClearThree", 10.0f, 0.5f, int(ResultStar::Three)},
                    TimeStarCase{"At44_9Two", 44.4f, 0.5f, int(ResultStar::Two)},
                    // Still rolling when the time ran out: scored when it rests, counted just past 60 s.
                    TimeStarCase{"RollingPastTheLimitClearsWithNone", 59.5f, 3.0f, int(ResultStar::None)},
                    TimeStarCase{"RollingPastTheLimitWithoutClearLoses", 59.5f, 3.0f, kNoResultStar}),
    [](const testing::TestParamInfo<TimeStarCase>& i) { return std::string(i.param.name); });

TEST(StageStrokeLimit, CounterShowsThrowsLeftAndTheLastThrowLoses) {
    StageWorld s(StrokeStage(3, ClearType::Strike, 2));
    s.Frames(1);
    s.Ball(10);
    EXPECT_EQ(s.limitCounter()->values.back(), 2);
    s.Ball(5);
    EXPECT_EQ(s.limitCounter()->values.back(), 1);
    EXPECT_FALSE(s.stage().IsGameOver());
    s.Ball(9);
    EXPECT_EQ(s.limitCounter()->values.back(), 0);
    EXPECT_TRUE(s.stage().IsGameOver());
    EXPECT_EQ(s.stage().StrikeCount(), 1);
}

TEST(StageStrokeLimit, TooFewThrowsLeftForTheStrikeRunLosesAtOnce) {
    StageWorld s(StrokeStage(5, ClearType::Strike, 3, true));
    s.Frames(1);
    s.Ball(10);
    s.Ball(10);
    EXPECT_FALSE(s.stage().IsGameOver());  // 3 left, 1 more strike needed
    s.Ball(4);                             // run broken: 2 left < 3 needed
    EXPECT_TRUE(s.stage().IsGameOver());
    EXPECT_EQ(s.stage().ShotCount(), 3);
}

TEST(StageStrokeLimit, StarRankCountsTheThrowsOfTheClear) {
    // Stars at 3, 5 and 8 throws: clearing with the 5th gives Two.
    StageRecord r = StrokeStage(10, ClearType::Strike, 1);
    r.strokeStars = {3, 5, 8, 0};
    StageWorld s(r);
    s.Frames(1);
    for (int i = 0; i < 4; ++i) s.Ball(3);
    s.Ball(10);
    EXPECT_TRUE(s.stage().IsGameClear());
    EXPECT_EQ(s.stage().GetResultStar(), int(ResultStar::Two));
    EXPECT_TRUE(s.world().log().Contains("mResultStar Two"));
}

TEST(StageFrameStars, ScoreThresholdsRankTheClear) {
    // Stars at 200, 150 and 100 points: 150 gives Two, 99 gives None.
    struct Case {
        int frameLimit;
        std::vector<int> balls;
        int score;
        int star;
    };
    const std::vector<Case> cases = {
        {5, std::vector<int>(7, 10), 150, int(ResultStar::Two)},
        {10, {5, 5, 8, 1, 9, 0, 9, 0, 9, 0, 9, 0, 9, 0, 9, 0, 9, 0, 9, 0}, 99, int(ResultStar::None)},
    };
    for (const auto& c : cases) {
        StageRecord r;
        r.frameLimit = c.frameLimit;
        r.clear = ClearType::Score;
        r.clearScore = 50;
        r.frameStars = {200, 150, 100, 0};
        StageWorld s(r);
        s.Frames(1);
        for (int p : c.balls) s.Ball(p);
        EXPECT_EQ(s.stage().Score(), c.score);
        EXPECT_TRUE(s.stage().IsGameClear());
        EXPECT_EQ(s.stage().GetResultStar(), c.star) << "score " << c.score;
    }
}

struct ClearCase {
    const char* name;
    StageRecord record;
    std::vector<int> balls;
    int clearedAfter;  // ball index, -1: never
    int progress;      // what the HUD's clear display shows at the end
};
void PrintTo(const ClearCase& c, std::ostream* os) {
    *os << c.name;
}
class StageClearConditions : public testing::TestWithParam<ClearCase> {};

TEST_P(StageClearConditions, ClearsWhenMetAndShowsItsProgress) {
    const auto& c = GetParam();
    StageWorld s(c.record);
    s.Frames(1);
    int clearedAt = -1;
    for (size_t i = 0; i < c.balls.size() && !s.stage().IsGameClear(); ++i) {
        s.Ball(c.balls[i]);
        if (s.stage().IsGameClear()) clearedAt = int(i);
    }
    EXPECT_EQ(clearedAt, c.clearedAfter);
    EXPECT_EQ(s.stage().NowClearScore(), c.progress);
    EXPECT_TRUE(s.log().Has("Clear.SetNow(" + std::to_string(c.progress) + ")"));
}

StageRecord SpareFrames() {
    StageRecord r;
    r.frameLimit = 3;
    r.clear = ClearType::Spare;
    r.clearScore = 3;
    return r;
}
StageRecord PinAll() {
    StageRecord r = StrokeStage(10, ClearType::Pin, 0);
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, StageClearConditions,
    testing::Values(ClearCase{"StrikesInAll", StrokeStage(10, ClearType::Strike, 2), {10, 3, 10}, 2, 2},
                    ClearCase{
                        "StrikesInARun", StrokeStage(10, ClearType::Strike, 2, true), {10, 3, 10, 10}, 3, 2},
                    // Two strikes and a spare clear a target of 3; the display counts the spare alone.
                    ClearCase{"SpareCountsStrikesToo", SpareFrames(), {10, 10, 3, 7, 0}, 4, 1},
                    // Target 0 means every pin of the course: 10 here.
                    ClearCase{"PinsEveryPin", PinAll(), {4, 6}, 1, 10}),
    [](const testing::TestParamInfo<ClearCase>& i) { return std::string(i.param.name); });

TEST(StageFrameScoring, SpareEndsTheStrikeRun) {
    StageWorld s({});
    s.Frames(1);
    s.Ball(10);
    s.Ball(10);
    EXPECT_EQ(s.stage().ContinuityStrikeCount(), 2);
    s.Ball(3);
    s.Ball(7);
    EXPECT_EQ(s.stage().ContinuityStrikeCount(), 0);
    EXPECT_EQ(s.stage().SpareCount(), 1);
}

}  // namespace
}  // namespace stage_test
