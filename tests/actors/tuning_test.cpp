// How the balls play: seeded straight throws through the ball's Shot on a lane with a pin set,
// and every kind coming to rest on a green.
#include <gtest/gtest.h>

#include <cstdio>

#include "lane_scene.h"

using namespace engine;
using actortest::LaneScene;

namespace {

struct Stats {
    double meanDown = 0;
    int strikes = 0;
};

// A full pull straight at the head pin from the start point, `throws` seeds.
Stats Throw(const std::string& kind, int throws) {
    Stats s;
    for (int i = 0; i < throws; ++i) {
        LaneScene scene(kind, 100 + i);
        scene.w->RunFrames(30);
        EXPECT_EQ(scene.StandingPins(), 10);
        auto* ball = scene.ball;
        ball->transform().SetParent(nullptr);
        ball->Shot({0, 0, ball->PowerRate()});
        EXPECT_TRUE(scene.RunUntilScored()) << kind << " throw " << i;
        int down = 10 - scene.StandingPins();
        EXPECT_EQ(scene.w.Count("pindown"), down);
        s.meanDown += down;
        s.strikes += down == 10;
    }
    s.meanDown /= throws;
    return s;
}

TEST(Tuning, TheBowlingBallAtFullPowerStrikesOftenAndTheBeachBallDoesLittle) {
    Stats bowling = Throw("Bawling", 30);
    Stats beach = Throw("BeachBall", 10);
    std::printf("Bawling: %.2f pins, %d/30 strikes; BeachBall: %.2f pins\n", bowling.meanDown,
                bowling.strikes, beach.meanDown);
    EXPECT_GE(bowling.meanDown, 8.0);
    EXPECT_GE(bowling.strikes, 10);
    EXPECT_LT(beach.meanDown, bowling.meanDown - 3);
}

TEST(Tuning, EveryKindComesToRestOnAGreenWithinAFewSeconds) {
    for (const char* kind : {"Soccer", "AmericanFootball", "SuperBall", "Bawling", "BeachBall", "Kettle",
                             "Tire", "CushionCube", "Drum", "Can"}) {
        LaneScene scene(kind, 3, /*withPins=*/false);
        auto* ball = scene.ball;
        ball->transform().SetParent(nullptr);
        ball->Shot({0, 0, ball->PowerRate() * 0.4f});
        double t0 = scene.w->time().time;
        ASSERT_TRUE(scene.RunUntilScored(10)) << kind;
        double seconds = scene.w->time().time - t0;
        std::printf("%-16s rests and is scored after %.2f s at (%.2f, %.2f, %.2f)\n", kind, seconds,
                    ball->transform().position().x, ball->transform().position().y,
                    ball->transform().position().z);
        EXPECT_TRUE(scene.w.Logged("Ball Sleep")) << kind << " did not rest on the green";
        EXPECT_LT(seconds, 10.0) << kind;
    }
}

}  // namespace
