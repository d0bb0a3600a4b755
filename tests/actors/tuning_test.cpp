// How the balls play: seeded straight throws through the ball's Shot on a lane with a pin set,
// and every kind coming to rest on a green.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "game/actors/ball_selecter.h"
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

// The kinds side by side on a long flat wooden lane: how far a middle and a full pull carry, and how
// many pins a straight full throw knocks over with the head pin as far away as on the first
// course. The table goes into docs/actors.md.
TEST(Tuning, EveryKindReachesThePinsAtAMiddlePullAndCarriesWellPastAtAFullOne) {
    constexpr float kCoursePins = 18.9f;  // start point to the head pin on the first course
    constexpr int kThrows = 4;
    auto carry = [](const std::string& kind, float pull) {
        LaneScene scene(kind, 3, /*withPins=*/false, 0, 120, 30, "Wood");
        auto* ball = scene.ball;
        ball->transform().SetParent(nullptr);
        ball->Shot({0, 0, ball->PowerRate() * pull});
        float farthest = 0;
        for (int i = 0; i < 60 * 30 && scene.w.stage->scoreResultCalls == 0; ++i) {
            scene.w->Step(1.0f / 60);
            farthest = std::max(farthest, ball->transform().position().z);
        }
        return farthest;
    };
    std::printf("| kind | 0.5 pull | 1.0 pull | pins, straight full pull |\n|---|---|---|---|\n");
    for (const char* kind : {"Bawling", "Soccer", "AmericanFootball", "SuperBall", "BeachBall", "Kettle",
                             "Tire", "CushionCube", "Drum", "Can"}) {
        const float half = carry(kind, 0.5f), full = carry(kind, 1.0f);
        double down = 0;
        for (int i = 0; i < kThrows; ++i) {
            LaneScene scene(kind, 200 + i, true, kCoursePins, 60, 6, "Wood");
            scene.w->RunFrames(30);
            scene.ball->transform().SetParent(nullptr);
            scene.ball->Shot({0, 0, scene.ball->PowerRate()});
            scene.RunUntilScored(25);
            down += 10 - scene.StandingPins();
        }
        std::printf("| %s | %.1f m | %.1f m | %.1f |\n", kind, half, full, down / kThrows);
        EXPECT_GE(half, kCoursePins) << kind << ": a middle pull falls short of the head pin";
        EXPECT_GE(full, kCoursePins * 1.5f) << kind << ": a full pull does not carry well past the pins";
        EXPECT_GE(down / kThrows, 3.0) << kind;
    }
}

// The three slots of one holder play as their names say, from their slot records: the power ball
// carries further, the aim ball spreads less and answers the spin pad more.
TEST(Tuning, ThePowerSlotCarriesFurtherAndTheAimSlotAnswersTheSpinMore) {
    using game::BallParamType;
    struct Result {
        float carry = 0, drift = 0, blur = 0;
    };
    auto play = [](BallParamType slot) {
        Result r;
        for (int pass = 0; pass < 2; ++pass) {
            LaneScene scene("BallHolderBawling", 5, false, 0, 120, 30, "Wood");
            auto* holder = scene.w->FindObjectOfType<game::BallSelecter>();
            scene.w->RunFrames(2);
            holder->ChangeBall(slot);
            scene.w->RunFrames(2);
            game::Ball* ball = holder->CurrentBall();
            r.blur = ball->BlurRate();
            // No automatic curve: only the slot's own values differ.
            scene.w.stage->currentBallType = BallParamType::Aim;
            ball->transform().SetParent(nullptr);
            ball->Shot({0, 0, ball->PowerRate() * (pass == 0 ? 1.0f : 0.5f)});
            for (int i = 0; i < 60 * 30 && scene.w.stage->scoreResultCalls == 0; ++i) {
                // The second throw gets the same flick to the right for its first second.
                if (pass == 1 && i >= 30 && i < 90) ball->AddSpinControllerTorque({0.02f, 0, 0});
                scene.w->Step(1.0f / 60);
                if (pass == 0) r.carry = std::max(r.carry, ball->transform().position().z);
                if (pass == 1 && i == 120) r.drift = std::abs(ball->transform().position().x);
            }
        }
        return r;
    };
    const Result normal = play(BallParamType::Normal), power = play(BallParamType::Power),
                 aim = play(BallParamType::Aim);
    std::printf("carry %.1f / %.1f / %.1f m, spin drift %.2f / %.2f / %.2f m, spread %.1f / %.1f / %.1f deg\n",
                normal.carry, power.carry, aim.carry, normal.drift, power.drift, aim.drift, normal.blur,
                power.blur, aim.blur);
    EXPECT_GT(power.carry, normal.carry * 1.15f);
    EXPECT_GT(aim.drift, normal.drift * 1.3f);
    EXPECT_LT(aim.blur, normal.blur * 0.5f);
}

}  // namespace
