// The bowling sheet alone: balls in, frame totals and their "final" flags out.
#include <gtest/gtest.h>

#include <vector>

#include "game/stage/frame_score_table.h"

namespace {

using game::FrameScoreTable;

// Plays balls into a table the way the controller does (record, calc, then move the frame counters)
// and keeps, per frame, the first total the sheet would draw and after which ball it was drawn.
struct Sheet {
    FrameScoreTable table;
    int frameLimit;
    int frame = 0, shot = 0, standing = 10, ballIndex = 0;
    bool over = false;
    std::vector<int> shownTotal = std::vector<int>(10, -1);
    std::vector<int> shownAfterBall = std::vector<int>(10, -1);
    int score = 0;

    explicit Sheet(int limit) : frameLimit(limit) {}

    void Ball(int pins) {
        ASSERT_FALSE(over);
        ++shot;
        standing -= pins;
        const int b = shot - 1;
        table.Record(frame, b, pins, standing == 0);
        score = table.Calc(frameLimit, frame, shot, false);
        int total = 0;
        for (int k = 0; k < frameLimit; ++k) {
            total += table.FrameScore(k);
            if (table.IsShown(k) && shownTotal[k] < 0) {
                shownTotal[k] = total;
                shownAfterBall[k] = ballIndex;
            }
        }
        ++ballIndex;
        const bool last = frame == frameLimit - 1;
        if (last) {
            const bool goesOn =
                b == 0 || (b == 1 && (table.IsAllDown(frame, 0) || table.IsAllDown(frame, 1)));
            if (goesOn) {
                if (standing == 0) standing = 10;
            } else {
                over = true;
            }
        } else if (b == 0 && standing != 0) {
        } else {
            shot = 0;
            ++frame;
            standing = 10;
        }
    }
};

TEST(FrameScoreTable, TwelveStrikesRunUpToThreeHundredEachShownWhenFinal) {
    Sheet s(10);
    for (int i = 0; i < 12; ++i) s.Ball(10);
    EXPECT_TRUE(s.over);
    EXPECT_EQ(s.score, 300);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(s.shownTotal[k], 30 * (k + 1)) << "frame " << k;
        // Frame k (k < 9) is final after ball k + 2; the last frame after its third ball (ball 11).
        EXPECT_EQ(s.shownAfterBall[k], k < 9 ? k + 2 : 11) << "frame " << k;
    }
}

struct Case {
    const char* name;
    int frameLimit;
    std::vector<int> balls;
    std::vector<int> frameScores;     // expected FrameScore per frame at the end
    std::vector<int> shownAfterBall;  // ball index after which each frame's total first showed (-1: not yet)
    bool over;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class FrameScoreCases : public testing::TestWithParam<Case> {};

TEST_P(FrameScoreCases, ScoresAndShowsEachFrameWhenFinal) {
    const Case& c = GetParam();
    Sheet s(c.frameLimit);
    for (int p : c.balls) s.Ball(p);
    EXPECT_EQ(s.over, c.over);
    int sum = 0;
    for (size_t k = 0; k < c.frameScores.size(); ++k) {
        EXPECT_EQ(s.table.FrameScore(int(k)), c.frameScores[k]) << "frame " << k;
        sum += c.frameScores[k];
    }
    EXPECT_EQ(s.score, sum);
    for (size_t k = 0; k < c.shownAfterBall.size(); ++k)
        EXPECT_EQ(s.shownAfterBall[k], c.shownAfterBall[k]) << "frame " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Sheet, FrameScoreCases,
    testing::Values(
        // X X 5: frame 0 = 25, final after the 5; frame 1 waits for frame 2's second ball.
        Case{"StrikeStrikeFive", 3, {10, 10, 5}, {25, 15, 5}, {2, -1, -1}, false},
        Case{"StrikeStrikeFiveThree", 3, {10, 10, 5, 3}, {25, 18, 8}, {2, 3, 3}, true},
        // Spare in frame 0 is final after frame 1's first ball.
        Case{"SpareThenBall", 3, {3, 7, 4}, {14, 4, 0}, {2, -1, -1}, false},
        // Open last frame 7, 2: the stage ends after two balls, the frame scores 9.
        Case{"OpenLastFrame", 2, {1, 1, 7, 2}, {2, 9}, {1, 3}, true},
        // Spare then ten in the last frame: the frame scores 20, shown after its third ball.
        Case{"SpareThenStrikeInLastFrame", 1, {3, 7, 10}, {20}, {2}, true},
        // Strike in frame 8, then strike and 7 in the last: 10 + 10 + 7, final after the 7.
        Case{"StrikeBeforeLastFrame",
             10,
             {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 7},
             {0, 0, 0, 0, 0, 0, 0, 0, 27, 17},
             {1, 3, 5, 7, 9, 11, 13, 15, 18, -1},
             false},
        // A one-frame stage: the sum of its balls.
        Case{"OneFrameOpen", 1, {4, 5}, {9}, {1}, true},
        Case{"OneFrameStrikeThenOpen", 1, {10, 3, 4}, {17}, {2}, true}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(FrameScoreTable, ClearShowsEveryPlayedFrameAndIgnoresOutOfRangeIndices) {
    FrameScoreTable t;
    t.Record(0, 0, 10, true);
    t.Record(1, 0, 3, false);
    t.Record(10, 0, 9, true);  // outside the tables: ignored
    t.Record(0, 3, 9, true);
    EXPECT_EQ(t.Calc(2, 1, 1, false), 16);
    EXPECT_FALSE(t.IsShown(0));
    t.Calc(2, 1, 1, true);
    EXPECT_TRUE(t.IsShown(0));
    EXPECT_TRUE(t.IsShown(1));
    EXPECT_EQ(t.DownPins(10, 0), 0);
    // A limit outside 1..10 is treated as the nearest bound.
    EXPECT_EQ(t.Calc(11, 1, 1, false), t.Calc(10, 1, 1, false));
}

}  // namespace
