// The spin pad: a flick's spin, its decay and its cap.
#include <gtest/gtest.h>

#include "actor_test_support.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/ball_spin_controller.h"

using namespace engine;
using actortest::ActorWorld;
using game::BallSpinController;

namespace {

BallSpinController* MakePad(ActorWorld& w) {
    auto& go = w->CreateGameObject("SpinPad");
    auto* pad = go.AddComponent<BallSpinController>();
    w->Step(1.0f / 60);
    EXPECT_FALSE(go.activeSelf());  // registering switches it off
    go.SetActive(true);
    return pad;
}

// A press on the pad at `from` and a release at `to` (the desktop platform: the mouse).
void Flick(ActorWorld& w, BallSpinController* pad, Vector2 from, Vector2 to) {
    w->input().SetMousePosition(from);
    pad->OnSpinPadDown();
    w->input().SetMousePosition(to);
    pad->OnSpinPadUp();
}

TEST(SpinPad, AFlickUpAddsForwardSpinThatPeaksNearOneAndAHalfTimesAndThenDecaysSlowly) {
    ActorWorld w;
    auto* pad = MakePad(w);
    Flick(w, pad, {100, 100}, {100, 300});
    Vector3 fresh = pad->NowSpinPower();
    EXPECT_FLOAT_EQ(fresh.x, 0);
    EXPECT_FLOAT_EQ(fresh.y, 0);
    EXPECT_GE(fresh.z, 0.01f * 1.0f);
    EXPECT_LE(fresh.z, 0.01f * 1.3f + 1e-7f);

    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        w->Step(1.0f / 60);
        peak = std::max(peak, pad->TotalSpinPower().z);
    }
    EXPECT_NEAR(peak / fresh.z, 0.6f / (1 - 0.6f), 0.02f);  // 0.6 + 0.36 + ... = 1.5
    EXPECT_EQ(w.stage->ballTorque, pad->TotalSpinPower());  // sent to the ball every frame
    float before = pad->TotalSpinPower().z;
    w->Step(1.0f / 60);
    EXPECT_NEAR(pad->TotalSpinPower().z / before, 0.999f, 1e-5f);

    pad->StopSpin();
    EXPECT_EQ(pad->TotalSpinPower(), vec::zero);
    EXPECT_EQ(pad->NowSpinPower(), vec::zero);
}

TEST(SpinPad, ManyQuickFlicksCannotPushTheTotalBeyondTheLimit) {
    ActorWorld w;
    auto* pad = MakePad(w);
    pad->AddTorqueRate = 4.0f;  // big flicks to reach the cap within the test
    for (int i = 0; i < 40; ++i) {
        Flick(w, pad, {100, 100}, {160 + float(i), 180});
        w->Step(1.0f / 60);
        ASSERT_LE(glm::length(pad->TotalSpinPower()), 30.0f + 1e-4f);
    }
    EXPECT_NEAR(glm::length(pad->TotalSpinPower()), 30.0f, 1e-3f);
    EXPECT_GT(pad->TotalSpinPower().x, 0);  // sideways right and forward, as flicked
    EXPECT_GT(pad->TotalSpinPower().z, 0);
}

TEST(SpinPad, OffItSendsNothing) {
    ActorWorld w;
    auto* pad = MakePad(w);
    Flick(w, pad, {0, 0}, {0, 50});
    pad->gameObject().SetActive(false);
    int calls = w.stage->ballTorqueCalls;
    w->RunFrames(5);
    EXPECT_EQ(w.stage->ballTorqueCalls, calls);
}

}  // namespace

namespace {

TEST(SpinPad, TheHudTemplateWiresTheButtonAndTurnsTheTrackball) {
    ActorWorld w;
    engine::PhysicsSystem::Install(*w);
    auto* go = w->Instantiate("Prefab/Gui/SpinPad");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(w.ErrorCount(), 0);
    auto* pad = go->GetComponent<BallSpinController>();
    w->Step(1.0f / 60);
    go->SetActive(true);
    // The button's press and release reach the pad by their message names.
    w->input().SetMousePosition({100, 100});
    EXPECT_EQ(w->SendMessage(*go, "OnSpinPadDown"), 1);
    EXPECT_TRUE(pad->IsPressed());
    auto* model = pad->ballModel->GetComponent<engine::Rigidbody>();
    for (int i = 0; i < 10; ++i) {
        w->input().SetMousePosition({100 + 10.0f * i, 100});
        w->Step(1.0f / 60);
    }
    EXPECT_LT(model->angularVelocity().y, 0);  // a drag to the right turns it about -y
    w->SendMessage(*go, "OnSpinPadUp");
    EXPECT_GT(pad->NowSpinPower().x, 0);
    pad->StopBallModel();
    EXPECT_EQ(model->angularVelocity(), engine::vec::zero);
    EXPECT_EQ(pad->TotalSpinPower(), engine::vec::zero);
}

}  // namespace
