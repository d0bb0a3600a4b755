// The ball on real physics: the automatic curve, per-kind quirks, the end-of-shot watch, the sea
// rule, volumes and the crash sound.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "lane_scene.h"

using namespace engine;
using actortest::LaneScene;
using game::Ball;
using game::BallParamType;

namespace {

void Release(LaneScene& s, Vector3 force) {
    s.ball->transform().SetParent(nullptr);
    s.ball->Shot(force);
}

TEST(BallCurve, TheNormalSlotCurvesFromItsStartWindowAndTheOthersNever) {
    struct Case {
        BallParamType slot;
        bool curves;
    } cases[] = {{BallParamType::Normal, true}, {BallParamType::Power, false}, {BallParamType::Aim, false}};
    for (auto& c : cases) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            LaneScene s("Soccer", seed, false);
            s.w.stage->currentBallType = c.slot;
            Release(s, {0, 0, 2});
            float start = s.ball->ShotAutoCurveTime();
            ASSERT_GE(start, 1.0f);  // the course's 1 s and up to 0.5 s more
            ASSERT_LE(start, 1.5f);
            bool grewBefore = false, grewAfter = false;
            for (int i = 0; i < 150; ++i) {
                s.w->Step(1.0f / 60);
                bool grown = s.ball->AutoCurveAddTorque().x != 0;
                if (s.ball->ShotElapsedTime() < start)
                    grewBefore |= grown;
                else
                    grewAfter |= grown;
            }
            EXPECT_FALSE(grewBefore);
            EXPECT_EQ(grewAfter, c.curves) << int(c.slot);
            // It grows towards its limit and stays inside it.
            float x = s.ball->AutoCurveAddTorque().x, max = s.ball->AutoCurveAddTorqueMax().x;
            EXPECT_LE(std::abs(x), std::abs(max) + 1e-6f);
            if (c.curves && max != 0) {
                EXPECT_EQ(x > 0, max > 0);
            }
        }
    }
}

TEST(BallCurve, ACounterFlickShrinksTheCurveLimitTowardsZeroButNeverPastIt) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        LaneScene s("Soccer", seed, false);
        Release(s, {0, 0, 2});
        s.w->RunFor(1.6f);  // the curve has started
        float max0 = s.ball->AutoCurveAddTorqueMax().x;
        float counter = max0 > 0 ? -30.0f : 30.0f;
        float last = max0;
        for (int i = 0; i < 120; ++i) {
            s.ball->AddSpinControllerTorque({counter, 0, 0});
            float max = s.ball->AutoCurveAddTorqueMax().x;
            ASSERT_LE(std::abs(max), std::abs(last) + 1e-7f);  // only ever shrinks
            ASSERT_TRUE(max0 > 0 ? max >= 0 : max <= 0);       // never changes side
            last = max;
            s.w->Step(1.0f / 60);
        }
        EXPECT_EQ(last, 0.0f) << "seed " << seed;
        // A flick along the curve leaves the limit alone.
        LaneScene t("Soccer", seed, false);
        Release(t, {0, 0, 2});
        t.w->RunFor(1.6f);
        float m = t.ball->AutoCurveAddTorqueMax().x;
        t.ball->AddSpinControllerTorque({-counter, 0, 0});
        EXPECT_EQ(t.ball->AutoCurveAddTorqueMax().x, m);
    }
}

TEST(BallQuirks, SuperBallKeepsEightyPercentOfItsVerticalSpeedFromTheFourthCollision) {
    LaneScene s("SuperBall", 1, false);
    Release(s, {0, 0, 0});
    s.w->Step(1.0f / 60);
    auto* rb = s.ball->GetComponent<Rigidbody>();
    for (int bound = 1; bound <= 5; ++bound) {
        rb->SetVelocity({0, 2, 0});
        s.ball->OnBound();
        EXPECT_FLOAT_EQ(rb->velocity().y, bound >= 4 ? 1.6f : 2.0f) << bound;
    }
}

TEST(BallQuirks, OpeningSpinIsDroppedAtTheSecondCollisionExceptForTheBowlingBall) {
    for (const char* kind : {"Soccer", "Bawling", "Tire", "Can"}) {
        LaneScene s(kind, 1, false);
        Release(s, {0, 0, 0});
        s.ball->AddFirstTorque({5, 0, 0});
        s.ball->OnBound();
        EXPECT_EQ(s.ball->FirstTorque(), Vector3(5, 0, 0)) << kind;
        s.ball->OnBound();
        bool kept = s.ball->FirstTorque() != vec::zero;
        EXPECT_EQ(kept, std::string(kind) == "Bawling") << kind;
    }
    // Real collisions count: a dropped ball bounces on the lane.
    LaneScene s("SuperBall", 1, false);
    Release(s, {0, 0, 0});
    s.w->RunFor(2.0f);
    EXPECT_GE(s.ball->BoundCount(), 2);
}

TEST(BallQuirks, TheTyresSpinAboutZIsZeroedAboveOneHundred) {
    for (float wz : {99.0f, 101.0f, -101.0f}) {
        LaneScene s("Tire", 1, false);
        Release(s, {0, 0, 0});
        auto* rb = s.ball->GetComponent<Rigidbody>();
        rb->SetAngularVelocity({3, 2, wz});
        s.ball->Update();
        EXPECT_EQ(rb->angularVelocity().z, std::abs(wz) > 100 ? 0.0f : wz) << wz;
        EXPECT_FLOAT_EQ(rb->angularVelocity().x, 3);
        EXPECT_FLOAT_EQ(rb->angularVelocity().y, 2);
    }
}

TEST(BallWatch, ThirtyOneStillFramesThenOneSecondBeforeTheScore) {
    LaneScene s("Bawling", 1, false);
    Release(s, {0, 0, 3 * 3.0f});  // 3 m/s down the lane
    s.w->RunFor(0.6f);
    ASSERT_EQ(s.ball->StopCount(), 0);
    auto* rb = s.ball->GetComponent<Rigidbody>();
    rb->SetVelocity(vec::zero);
    rb->SetAngularVelocity(vec::zero);
    s.w->Step(1.0f / 60);
    int before = s.ball->StopCount();
    ASSERT_GT(before, 0);
    // Count on from here: the frame where the count passes 30 puts the ball to sleep.
    int frames = 0;
    while (s.ball->StopCount() != 0 && frames < 100) {
        s.w->Step(1.0f / 60);
        ++frames;
    }
    EXPECT_EQ(before + frames, 31);
    EXPECT_EQ(s.w.stage->scoreResultCalls, 0);
    EXPECT_FALSE(s.w.stage->spinControllerActive);
    s.w->RunFor(0.95f);
    EXPECT_EQ(s.w.stage->scoreResultCalls, 0);
    s.w->RunFor(0.1f);
    EXPECT_EQ(s.w.stage->scoreResultCalls, 1);
    EXPECT_TRUE(s.w.Logged("Ball Sleep"));
    EXPECT_FALSE(s.ball->IsShoted());
    EXPECT_EQ(s.w.stage->sounds.back(), "stop:Ball00");
}

// The rest is timed in game seconds: a display that runs faster than the physics step (frames
// with no step in between) must not score the throw sooner, while pins are still falling.
TEST(BallWatch, TheBallRestsForTheSameGameTimeAtEveryFrameRate) {
    for (float step : {1.0f / 60, 1.0f / 144, 1.0f / 500, 1.0f / 30}) {
        SCOPED_TRACE(1 / step);
        LaneScene s("Bawling", 1, false);
        Release(s, {0, 0, 3 * 3.0f});
        s.w->RunFor(0.6f, step);
        auto* rb = s.ball->GetComponent<Rigidbody>();
        rb->SetVelocity(vec::zero);
        rb->SetAngularVelocity(vec::zero);
        const double stillFrom = s.w->time().time;
        double sleptAt = -1, scoredAt = -1;
        bool counting = false;
        while (scoredAt < 0 && s.w->time().time - stillFrom < 3) {
            s.w->Step(step);
            counting |= s.ball->StopCount() > 0;
            if (sleptAt < 0 && counting && s.ball->StopCount() == 0) sleptAt = s.w->time().time;
            if (s.w.stage->scoreResultCalls > 0) scoredAt = s.w->time().time;
        }
        // Thirty-one frames' time at 60 a second (to within a frame), then the one-second pause.
        ASSERT_GE(sleptAt, 0);
        EXPECT_GT(sleptAt - stillFrom, 30.0 / 60);
        EXPECT_LE(sleptAt - stillFrom, 31.0 / 60 + step + 1e-3);
        ASSERT_GE(scoredAt, 0);
        EXPECT_NEAR(scoredAt - sleptAt, 1.0, 1.5 * step + 1e-3);
    }
}

TEST(BallWatch, AWobblingStandingPinRestartsTheCount) {
    LaneScene s("Bawling", 1, true);
    s.w->RunFrames(10);
    Release(s, {0, 0, 3 * 3.0f});
    s.w->RunFor(0.6f);
    auto* rb = s.ball->GetComponent<Rigidbody>();
    rb->SetVelocity(vec::zero);
    rb->SetAngularVelocity(vec::zero);
    s.w->RunFrames(20);
    ASSERT_GE(s.ball->StopCount(), 15);
    // A standing pin starts to rock: the ball is no longer still.
    auto* pin = s.w->FindObjectOfType<game::Pin>()->GetComponent<Rigidbody>();
    pin->SetVelocity({0.3f, 0, 0});
    pin->SetAngularVelocity({0, 0, 0.3f});
    s.w->Step(1.0f / 60);
    EXPECT_EQ(s.ball->StopCount(), 0);
    EXPECT_TRUE(s.w.Logged("Pin Not Sleep"));
}

// A ball that never rests still ends its throw: jittering in a gutter, after two seconds slower
// than walking; kept rolling round, after twenty seconds in all; then the usual second.
TEST(BallWatch, AThrowThatNeverRestsEndsAtItsLimit) {
    struct Case {
        float speed;      // forced every frame, the direction turning 3 rad/s (a 0.6 pull flips it)
        bool jitter;      // flip the direction every frame instead
        float endsAfter;  // seconds from the release to the score, the drop from the hand aside
    };
    for (const Case& c : {Case{0.6f, true, 2 + 1}, Case{3.0f, false, 20 + 1}}) {
        SCOPED_TRACE(c.speed);
        LaneScene s("Bawling", 1, false);
        Release(s, {0, 0, 1});
        auto* rb = s.ball->GetComponent<Rigidbody>();
        int frames = 0;
        for (; frames < 60 * 30 && s.w.stage->scoreResultCalls == 0; ++frames) {
            const float a = 3.0f * frames / 60;
            const Vector3 v = c.jitter ? Vector3(frames % 2 ? c.speed : -c.speed, 0, 0)
                                       : c.speed * Vector3(std::cos(a), 0, std::sin(a));
            rb->SetVelocity({v.x, rb->velocity().y, v.z});
            s.w->Step(1.0f / 60);
        }
        EXPECT_EQ(s.w.stage->scoreResultCalls, 1);
        EXPECT_GE(frames / 60.0f, c.endsAfter);
        EXPECT_LE(frames / 60.0f, c.endsAfter + 0.6f);
        EXPECT_TRUE(s.w.Logged("Ball Time Limit"));
    }
}

TEST(BallWatch, BelowTheSeaLevelTheShotIsScoredAtOnce) {
    LaneScene s("Soccer", 1, false);
    s.ball->transform().SetParent(nullptr);
    s.ball->transform().SetPosition({5, -0.1f, 0});  // beside the lane, over the sea
    s.ball->Shot({0, 0, 0});
    int frames = 0;
    while (s.w.stage->scoreResultCalls == 0 && frames < 120) {
        s.w->Step(1.0f / 60);
        ++frames;
    }
    EXPECT_EQ(s.w.stage->scoreResultCalls, 1);
    EXPECT_TRUE(s.w.Logged("ball sea down"));
    EXPECT_LT(frames, 20);  // no one-second pause
    EXPECT_LT(s.ball->transform().position().y, Ball::InTheSeaPositionY);
    // Not while the player camera is still on.
    LaneScene t("Soccer", 1, false);
    t.w.stage->playerCameraActive = true;
    t.ball->transform().SetParent(nullptr);
    t.ball->transform().SetPosition({5, -0.1f, 0});
    t.ball->Shot({0, 0, 0});
    t.w->RunFrames(60);
    EXPECT_EQ(t.w.stage->scoreResultCalls, 0);
}

TEST(BallVolumes, LaneHoleAndOutOfBoundsVolumes) {
    LaneScene s("Soccer", 1, false);
    auto& hole = s.w->CreateGameObject("Hole");
    hole.tag = "Hole";
    auto& ob = s.w->CreateGameObject("OB");
    ob.tag = "OB";
    auto& lane = s.w->CreateGameObject("LaneVolume");
    lane.tag = "Lane";
    Release(s, {0, 0, 0});
    s.ball->EnterVolume(lane);
    EXPECT_TRUE(s.ball->IsBallCamera());
    EXPECT_EQ(s.w.stage->sounds.back(), "play:Ball00");
    s.ball->ExitVolume(lane);
    EXPECT_FALSE(s.ball->IsBallCamera());
    s.ball->EnterVolume(hole);
    EXPECT_TRUE(s.ball->IsHitHole());  // a water volume after this makes no splash
    s.ball->ExitVolume(hole);
    EXPECT_FALSE(s.ball->IsHitHole());
    // Out of bounds is ignored while the player camera is on, then scores once the pins are still.
    s.w.stage->playerCameraActive = true;
    s.ball->EnterVolume(ob);
    EXPECT_EQ(s.w.stage->ballInOBCalls, 0);
    s.w.stage->playerCameraActive = false;
    s.ball->StayVolume(ob);
    EXPECT_EQ(s.w.stage->ballInOBCalls, 1);
    EXPECT_EQ(s.w.stage->scoreResultCalls, 1);
}

GameObject* FindEffect(World& w, const std::string& name) {
    for (auto* p : w.FindObjectsOfType<ParticleSystem>())
        if (p->gameObject().name == name && !p->transform().parent()) return &p->gameObject();
    return nullptr;
}

TEST(BallEffects, RollingIntoABunkerThrowsUpSandWhereTheBallIs) {
    LaneScene s("Bawling", 1, false);
    Json bunker = Json::parse(R"({"objects": [{"name": "BunkerVolume", "transform": {"position": [0, 0.5, 3]},
      "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6.2, 1.2, 1]},
                     {"type": "Ground", "groundType": 3}]}]})");
    ASSERT_TRUE(s.w->LoadSceneFromJson(bunker, "bunker", true));
    Release(s, {0, 0, 2 * s.ball->GetComponent<Rigidbody>()->mass});  // 2 m/s along the lane
    GameObject* fx = nullptr;
    Vector3 ballAt{};
    for (int i = 0; i < 240 && !fx; ++i) {
        s.w->Step(1.0f / 60);
        fx = FindEffect(*s.w, "Bunker");
        ballAt = s.ball->transform().position();
    }
    ASSERT_NE(fx, nullptr) << "no bunker effect";
    EXPECT_LT(glm::length(fx->transform().position() - ballAt), 0.05f);
    EXPECT_NEAR(ballAt.z, 3 - 0.5f - 0.108f, 0.1f);  // at the volume's near edge
    EXPECT_FLOAT_EQ(fx->transform().localScale().x, s.ball->effectScale);
    EXPECT_EQ(FindEffect(*s.w, "Splash"), nullptr);
    EXPECT_EQ(s.w.ErrorCount(), 0);
}

TEST(BallTrail, TheTrailOnTheBallOrItsModelIsOffFromTheStartAndStaysOffInFlight) {
    actortest::ActorWorld w;
    PhysicsSystem::Install(*w);
    Json scene = Json::parse(R"({"objects": [
      {"name": "Floor", "transform": {"position": [0, -0.1, 5]},
       "components": [{"type": "BoxCollider", "size": [6, 0.2, 20]}]},
      {"name": "Hand", "transform": {"position": [0, 0.4, 0]}, "children": [
        {"template": "Prefab/Ball/Soccer", "name": "Ball",
         "components": [{"type": "TrailRenderer", "time": 1.0}],
         "children": [{"name": "Model", "components": [{"type": "TrailRenderer"}]}]}]}]})");
    ASSERT_TRUE(w->LoadSceneFromJson(scene, "trail"));
    auto* ball = w->FindObjectOfType<Ball>();
    ASSERT_NE(ball, nullptr);
    auto trails = ball->gameObject().GetComponentsInChildren<TrailRenderer>(true);
    ASSERT_EQ(trails.size(), 2u);
    for (auto* t : trails) EXPECT_TRUE(t->enabled());  // as loaded
    w->Step(1.0f / 60);
    ball->transform().SetParent(nullptr);
    ball->Shot({0, 0, 2 * ball->GetComponent<Rigidbody>()->mass});
    w->RunFor(1.0f);
    EXPECT_GT(ball->transform().position().z, 0.5f);  // it flew
    for (auto* t : trails) {
        EXPECT_FALSE(t->enabled());
        EXPECT_EQ(t->positionCount(), 0);  // nothing recorded along the way
    }
}

TEST(BallSound, PinHitsWithinTheWindowMakeOneCrashSound) {
    struct Case {
        int hits;
        const char* sound;
    } cases[] = {{1, "play:Pin01"}, {3, "play:Pin01"}, {4, "play:Pin00"}, {7, "play:Pin00"}};
    for (auto& c : cases) {
        LaneScene s("Soccer", 1, false);
        for (int i = 0; i < c.hits; ++i) s.ball->RecievePinHitObject();
        s.w->RunFor(0.2f);
        ASSERT_EQ(s.w.stage->sounds.size(), 1u) << c.hits;
        EXPECT_EQ(s.w.stage->sounds[0], c.sound);
        EXPECT_EQ(s.ball->PinHitObjectCount(), 0);
    }
}

TEST(BallWait, WaitPutsTheBallBackInTheHandAtRest) {
    LaneScene s("Bawling", 1, false);
    auto* hand = &s.ball->transform().parent()->gameObject();
    s.ball->Shot({0, 0, s.ball->PowerRate()});
    s.w->RunFor(0.5f);
    EXPECT_GT(s.ball->transform().localPosition().z, 1.0f);
    s.ball->Wait();
    s.w->RunFrames(30);
    EXPECT_EQ(&s.ball->transform().parent()->gameObject(), hand);
    EXPECT_LT(glm::length(s.ball->transform().localPosition()), 1e-4f);
    EXPECT_FALSE(s.ball->IsShoted());
    EXPECT_EQ(s.w.stage->scoreResultCalls, 0);  // the watch stopped with it
}

}  // namespace
