// How the balls play on a lane: seeded straight throws at full power through the ball's Shot.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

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
    const char* kinds = std::getenv("TUNE_KINDS");
    int n = std::getenv("TUNE_N") ? std::atoi(std::getenv("TUNE_N")) : 10;
    std::string all = kinds ? kinds : "Bawling BeachBall Soccer";
    std::istringstream in(all);
    for (std::string kind; in >> kind;) {
        Stats s = Throw(kind, n);
        std::printf("%-16s down %.2f strikes %d/%d time %.2f s\n", kind.c_str(), s.meanDown, s.strikes, n, s.meanSeconds);
    }
}

}  // namespace
