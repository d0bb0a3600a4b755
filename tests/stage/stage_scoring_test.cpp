// Pin reports and the scoring of throws under the frame limit, through real frames: the totals the
// HUD's frame sheet receives and when, the banners, the pin decisions and the player's reactions.
#include <map>

#include "stage_fixture.h"

namespace stage_test {
namespace {

// Plays balls and notes, for each frame, the first total the sheet got and after which ball.
struct FrameRun {
    StageWorld s;
    int frameLimit;
    std::map<int, int> firstTotal, firstBall;
    std::vector<PinResetType> resets;

    FrameRun(int limit, int clearScore) : s(Record(limit, clearScore)), frameLimit(limit) { s.Frames(1); }
    static StageRecord Record(int limit, int clearScore) {
        StageRecord r;
        r.frameLimit = limit;
        r.clear = ClearType::Score;
        r.clearScore = clearScore;
        return r;
    }
    void Balls(const std::vector<int>& pins) {
        for (size_t i = 0; i < pins.size(); ++i) {
            const size_t from = s.log().calls.size();
            s.Ball(pins[i]);
            resets.push_back(s.stage().GetPinResetType());
            for (size_t c = from; c < s.log().calls.size(); ++c) {
                int total, box;
                if (std::sscanf(s.log().calls[c].c_str(), "Frame.SetNowScore(%d,%d)", &total, &box) == 2) {
                    const int frame = box - (10 - frameLimit);
                    if (!firstTotal.count(frame)) {
                        firstTotal[frame] = total;
                        firstBall[frame] = int(i);
                    }
                }
            }
        }
    }
};

TEST(StageFrameScoring, TwelveStrikesRunUpToThreeHundredEachTotalShownWhenFinal) {
    FrameRun run(10, 301);
    run.Balls(std::vector<int>(12, 10));
    auto& st = run.s.stage();
    EXPECT_EQ(st.Score(), 300);
    EXPECT_EQ(st.StrikeCount(), 12);
    EXPECT_EQ(st.ContinuityStrikeCount(), 12);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(run.firstTotal[k], 30 * (k + 1)) << "frame " << k;
        EXPECT_EQ(run.firstBall[k], k < 9 ? k + 2 : 11) << "frame " << k;
    }
    // Every strike is celebrated and reset; 301 was not reached, so the stage is lost at the end only.
    EXPECT_EQ(run.s.log().Count("Player.StartResult(Strike)"), 12);
    EXPECT_EQ(run.s.log().Count("Chase.SetResult(Strike)"), 12);
    EXPECT_TRUE(st.IsGameOver());
    EXPECT_FALSE(st.IsGameClear());
    EXPECT_EQ(st.GetResultStar(), kNoResultStar);
}

struct FrameCase {
    const char* name;
    int frameLimit;
    std::vector<int> balls;
    int score;
    std::map<int, int> firstBall;  // frame -> ball after which its total first showed
    std::map<int, int> firstTotal;
    std::vector<PinResetType> resets;  // decided after each ball but the last
    int strikes, spares;
};
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class StageFrameCases : public testing::TestWithParam<FrameCase> {};

constexpr PinResetType R = PinResetType::Reset, A = PinResetType::Arrangement;

TEST_P(StageFrameCases, SheetGetsEachTotalWhenFinalAndPinsFollowTheFrame) {
    const FrameCase& c = GetParam();
    FrameRun run(c.frameLimit, 1000);
    run.Balls(c.balls);
    EXPECT_EQ(run.s.stage().Score(), c.score);
    EXPECT_EQ(run.s.stage().StrikeCount(), c.strikes);
    EXPECT_EQ(run.s.stage().SpareCount(), c.spares);
    EXPECT_EQ(run.firstBall, c.firstBall);
    EXPECT_EQ(run.firstTotal, c.firstTotal);
    run.resets.pop_back();
    EXPECT_EQ(run.resets, c.resets);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, StageFrameCases,
    testing::Values(
        // X, X, 5 | 3: frame 0 = 25 after the 5; frame 1 = 18 only after frame 2's second ball.
        FrameCase{"StrikeStrikeFive",
                  4,
                  {10, 10, 5, 3, 0, 0},
                  25 + 18 + 8,
                  {{0, 2}, {1, 3}, {2, 3}, {3, 5}},
                  {{0, 25}, {1, 43}, {2, 51}, {3, 51}},
                  {R, R, A, R, A},
                  2,
                  0},
        // Spare in frame 0 is final after frame 1's first ball.
        FrameCase{
            "SpareThenBall", 2, {3, 7, 4, 2}, 14 + 6, {{0, 2}, {1, 3}}, {{0, 14}, {1, 20}}, {A, R, A}, 0, 1},
        // Open last frame 7, 2: over after its second ball, the frame scores 9.
        FrameCase{
            "OpenLastFrame", 2, {1, 1, 7, 2}, 2 + 9, {{0, 1}, {1, 3}}, {{0, 2}, {1, 11}}, {A, R, A}, 0, 0},
        // Spare then ten in the last frame: the ten is a strike, the frame scores 20.
        FrameCase{"SpareThenStrikeInLastFrame", 1, {3, 7, 10}, 20, {{0, 2}}, {{0, 20}}, {A, R}, 1, 1},
        // A one-frame stage of strike, 3, 4: the sum of its balls, no bonus.
        FrameCase{"OneFrameStage", 1, {10, 3, 4}, 17, {{0, 2}}, {{0, 17}}, {R, A}, 1, 0}),
    [](const testing::TestParamInfo<FrameCase>& i) { return std::string(i.param.name); });

TEST(StageFrameScoring, ClearingTheLastFrameSendsEveryTotalOnceMore) {
    // An open frame's total is normally sent only on a second ball; the third ball of the last frame
    // re-sends it only when that ball clears the stage.
    for (int target : {20, 1000}) {
        FrameRun run(2, target);
        run.Balls({3, 4, 10, 10});
        const size_t from = run.s.log().calls.size();
        run.Balls({10});
        const std::vector<std::string> last(run.s.log().calls.begin() + from, run.s.log().calls.end());
        const bool resent = std::count(last.begin(), last.end(), "Frame.SetNowScore(7,8)") > 0;
        EXPECT_EQ(run.s.stage().Score(), 37);
        EXPECT_EQ(run.s.stage().IsGameClear(), target == 20);
        EXPECT_EQ(resent, target == 20) << "target " << target;
        EXPECT_TRUE(std::count(last.begin(), last.end(), "Frame.SetNowScore(37,9)") > 0);
    }
}

TEST(StageFrameScoring, BannersAndReactionsForMissPartialSpareAndStrike) {
    StageWorld s({});
    s.Frames(1);
    s.log().Clear();
    s.Ball(0);  // miss with pins standing
    EXPECT_TRUE(s.log().Has("Chase.SetResult(Miss)"));
    EXPECT_TRUE(s.log().Has("Frame.SetDownPins(0,0,0,Miss)"));
    EXPECT_TRUE(s.log().Has("Player.StartResult(Wait)"));
    s.log().Clear();
    s.Ball(10);  // all ten with the second ball: spare
    EXPECT_TRUE(s.log().Has("Chase.SetResult(Spare)"));
    EXPECT_TRUE(s.log().Has("Player.StartResult(Spare)"));
    EXPECT_TRUE(s.log().Has("Frame.SetDownPins(10,0,1,Spare)"));
    EXPECT_EQ(s.stage().CurrentCamera(), s.playerCamera());
    s.log().Clear();
    s.Ball(4);  // 4 of 10: no banner under the frame limit
    EXPECT_FALSE(s.log().Has("Chase.SetResult(None)"));
    EXPECT_TRUE(s.log().Has("Frame.SetDownPins(4,1,0,None)"));
    EXPECT_EQ(s.stage().GetPinResetType(), PinResetType::Arrangement);
    EXPECT_TRUE(s.log().Has("Pins.ArrangementPins"));
}

TEST(StageFrameScoring, WaitsOneSecondThenTwoOrFourAndAHalfAfterAStrike) {
    StageWorld s({});
    s.Frames(1);
    const int turns = s.player()->idleCount;
    s.Throw(3);
    s.Seconds(0.9f);
    EXPECT_FALSE(s.log().Has("Frame.SetDownPins(3,0,0,None)"));
    s.Seconds(0.2f);
    EXPECT_TRUE(s.log().Has("Frame.SetDownPins(3,0,0,None)"));
    s.Seconds(1.8f);
    EXPECT_EQ(s.player()->idleCount, turns);
    s.Seconds(0.2f);
    EXPECT_EQ(s.player()->idleCount, turns + 1);
    EXPECT_FALSE(s.stage().IsResult());

    s.Throw(7);  // spare: the end camera for 4.5 s
    s.Seconds(1.1f);
    EXPECT_EQ(s.stage().CurrentCamera(), s.endCamera());
    s.Seconds(4.3f);
    EXPECT_EQ(s.player()->idleCount, turns + 1);
    s.Seconds(0.2f);
    EXPECT_EQ(s.player()->idleCount, turns + 2);
    EXPECT_EQ(s.stage().CurrentCamera(), s.playerCamera());
    EXPECT_TRUE(s.log().Has("Pins.ResetPins"));
    EXPECT_TRUE(s.hudObject("mainGUI")->activeSelf());
}

TEST(StagePins, FallsCreditCoinsAtOnceAndGoldPinsCountApart) {
    StageRecord r;
    r.clear = ClearType::Pin;
    r.clearScore = 30;
    StageWorld s(r);
    s.Frames(1);
    const int money = s.gm().PlayerMoney();
    s.stage().StartShotPlayer(engine::Vector3(0, 0, 1));
    s.stage().ShotBall(engine::Vector3(0, 0, 5));
    s.KnockPins(3, 1);
    s.KnockPins(1, 10, true);
    EXPECT_EQ(s.gm().PlayerMoney(), money + 13);
    EXPECT_EQ(s.stage().Coin(), 13);
    EXPECT_EQ(s.stage().GoldPinDownTotalCount(), 1);
    EXPECT_EQ(s.gm().GetPlayerData().totalPinCount, 3);
    EXPECT_EQ(s.stage().PinCount(), 6);
    EXPECT_EQ(s.stage().PinOneShotCount(), 4);
    // Under the pin condition each fall refreshes the progress at once.
    EXPECT_TRUE(s.log().Has("Clear.SetNow(4)"));
    s.stage().ScoreResult();
    s.KnockPins(2);  // while scoring: ignored
    EXPECT_EQ(s.stage().PinOneShotCount(), 4);
    EXPECT_EQ(s.stage().Coin(), 13);
    ASSERT_TRUE(s.UntilTurnOrEnd());
    EXPECT_EQ(s.stage().PinDownTotalCount(), 4);
    EXPECT_EQ(s.stage().PinOneShotCountMax(), 4);
    EXPECT_EQ(s.stage().PinOneShotCount(), 0);
}

TEST(StagePins, FullSetUpDrawsTheGoldPinAndStartsTheIslands) {
    StageWorld s({});
    s.Frames(1);
    EXPECT_EQ(s.stage().PinCount(), 10);
    EXPECT_EQ(s.log().Count("Pins.ChangeGoldPins"), 1);
    s.Ball(10);
    EXPECT_EQ(s.stage().PinCount(), 10);
    EXPECT_EQ(s.log().Count("Pins.ChangeGoldPins"), 2);
    EXPECT_TRUE(s.world().log().Contains("mPinCount 10"));
}

}  // namespace
}  // namespace stage_test
