// How the balls play on a lane: seeded straight throws at full power through the ball's Shot.
#include <gtest/gtest.h>

#include <cstdio>

#include "lane_scene.h"

using namespace engine;
using actortest::LaneScene;

namespace {

struct Stats {
    double meanDown = 0;
    int strikes = 0;
    double meanSeconds = 0;
};

Stats Throw(const std::string& kind, int throws) {
    Stats s;
    for (int i = 0; i < throws; ++i) {
        LaneScene scene(kind, 100 + i);
        scene.w->RunFrames(30);  // the pins settle on their spots
        EXPECT_EQ(scene.StandingPins(), 10);
        auto* ball = scene.ball;
        ball->transform().SetParent(nullptr);
        ball->Shot({0, 0, ball->PowerRate()});
        double t0 = scene.w->time().time;
        EXPECT_TRUE(scene.RunUntilScored()) << kind << " throw " << i;
        int down = 10 - scene.StandingPins();
        s.meanDown += down;
        s.strikes += down == 10;
        s.meanSeconds += scene.w->time().time - t0;
    }
    s.meanDown /= throws;
    s.meanSeconds /= throws;
    return s;
}

TEST(Tuning, Explore) {
    for (auto kind : {"Bawling", "BeachBall", "Soccer"}) {
        Stats s = Throw(kind, 10);
        std::printf("%-16s down %.2f strikes %d/10 time %.2f s\n", kind, s.meanDown, s.strikes, s.meanSeconds);
    }
}

}  // namespace
