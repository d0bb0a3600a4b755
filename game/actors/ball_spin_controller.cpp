/*
 * Turns flicks on the pad into spin for the ball in play and mirrors them on the pad's own ball
 * model. Pressing stores the touch point, and releasing converts the direction travelled into
 * fresh spin. Update runs the decay and sends the total to the ball each frame, whether or not the
 * pad is held. The model is turned separately through its rigid body, so stopping the spin and
 * stopping the model are distinct steps that StopBallModel combines.
 */
#include "game/actors/ball_spin_controller.h"

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween_service.h"
#include "game/actors/actor_hub.h"

namespace game {

using engine::Vector3;

void BallSpinController::Start() {
    hub::RegisterBallSpinController(world(), this);
}

Vector3 BallSpinController::StepSpin() {
    mElapsedTime += world().time().deltaTime;
    // Fresh spin decays before it is added. With the default rates, a fresh spin of 1 adds 0.6 on
    // the first call and 0.36 on the second, bringing the total to 0.6 * 0.999 + 0.36 = 0.9594.
    mNowSpinPower *= NowSpinAttenuationRate;
    mTotalSpinPower = mTotalSpinPower * TotalSpinAttenuationRate + mNowSpinPower;
    float len = glm::length(mTotalSpinPower);
    // Shortens the total but keeps its direction: a length of 40 under a limit of 30 is scaled by
    // 0.75. The len > 0 test prevents a division by zero when the limit itself is 0.
    if (len >= LimitSpinPower && len > 0) mTotalSpinPower *= LimitSpinPower / len;
    return mTotalSpinPower;
}

void BallSpinController::Update() {
    hub::AddBallTorque(world(), StepSpin());
    if (mPressed) {
        // Trackball: the finger's travel this frame turns the model.
        Vector3 now = hub::TouchPosition(world());
        Vector3 d = now - mLastTouch;
        mLastTouch = now;
        float dt = world().time().deltaTime;
        // The axes cross over: vertical travel turns the model about x, sideways travel about y.
        TurnModel({d.y * ballRotateSpeed * dt, -d.x * ballRotateSpeed * dt, 0});
    }
}

void BallSpinController::OnSpinPadDown() {
    // mTouchPosition keeps the start of the press for the flick's direction, while mLastTouch
    // moves along with the drag.
    mTouchPosition = hub::TouchPosition(world());
    mLastTouch = mTouchPosition;
    mElapsedTime = 0;
    WakeModel();
    mPressed = true;
}

void BallSpinController::OnSpinPadUp() {
    // A release without a press on the pad has no start point, so it is ignored.
    if (!mPressed) return;
    mPressed = false;
    // Only the direction of the whole press counts, not its length or speed. When f is zero, no
    // spin is added and no flick is counted.
    Vector3 f = engine::SafeNormalize(hub::TouchPosition(world()) - mTouchPosition);
    // With a minimum of 1 and a rate of 0.3, the factor falls between 1 and 1.3.
    float factor =
        hub::BallBlurSpinRateMin(world()) + world().random().Range(0.0f, hub::BallBlurSpinRate(world()));
    // The pad's vertical direction becomes z, so the spin lies in the horizontal plane.
    mNowSpinPower += Vector3(f.x, 0, f.y) * AddTorqueRate * factor;
    if (glm::dot(f, f) > 0) {
        ++mFlickCount;
        PulseFeedback();
        // The ball shows it too: its model takes the flick's turn at once.
        TurnModel(Vector3(f.y, -f.x, 0) * ballRotateSpeed * 20.0f);
    }
}

// The pad's face swells and settles back: the flick took.
void BallSpinController::PulseFeedback() {
    if (!flickFeedback) return;
    auto& tweens = engine::TweenService::Of(world());
    // The resting scale is read once, before the first pulse. Reading it during a pulse would take
    // the swollen size as the new rest, and quick flicks would keep enlarging the face.
    if (!mFeedbackScaleKnown) {
        mFeedbackScale = flickFeedback->transform().localScale();
        mFeedbackScaleKnown = true;
    }
    tweens.Stop(*flickFeedback, "FlickPulse");
    flickFeedback->transform().SetLocalScale(mFeedbackScale * flickPulseScale);
    engine::TweenParams p;
    p.time = flickPulseTime;
    p.ease = engine::EaseType::EaseOutQuad;
    p.name = "FlickPulse";
    tweens.ScaleTo(*flickFeedback, mFeedbackScale, p);
}

void BallSpinController::StopBallModel() {
    StopModel();
    StopSpin();
}

// Both parts must be cleared: leftover fresh spin would flow back into the total on the next
// StepSpin.
void BallSpinController::StopSpin() {
    mTotalSpinPower = engine::vec::zero;
    mNowSpinPower = engine::vec::zero;
}

void BallSpinController::TutorialAddRotate(float addRotate) {
    TurnModel({0, -ballRotateSpeed * addRotate * world().time().deltaTime, 0});
}

// ---- model (physics) ----

engine::Rigidbody* BallSpinController::ModelBody() const {
    return ballModel ? ballModel->GetComponent<engine::Rigidbody>() : nullptr;
}

void BallSpinController::TurnModel(const Vector3& accel) {
    if (auto* rb = ModelBody()) rb->AddTorque(accel, engine::ForceMode::Acceleration);
}

void BallSpinController::WakeModel() {
    if (auto* rb = ModelBody()) rb->WakeUp();
}

void BallSpinController::StopModel() {
    if (auto* rb = ModelBody()) {
        rb->SetVelocity(engine::vec::zero);
        rb->SetAngularVelocity(engine::vec::zero);
        rb->Sleep();
    }
}

void BallSpinController::Reflect(engine::TypeInfo<BallSpinController>& t) {
    t.Field("spinController", &BallSpinController::spinController);
    t.Field("ballModel", &BallSpinController::ballModel);
    t.Field("flickFeedback", &BallSpinController::flickFeedback);
    t.Field("flickPulseScale", &BallSpinController::flickPulseScale);
    t.Field("flickPulseTime", &BallSpinController::flickPulseTime);
    t.Field("ballRotateSpeed", &BallSpinController::ballRotateSpeed);
    t.Field("LimitSpinPower", &BallSpinController::LimitSpinPower);
    t.Field("NowSpinAttenuationRate", &BallSpinController::NowSpinAttenuationRate);
    t.Field("TotalSpinAttenuationRate", &BallSpinController::TotalSpinAttenuationRate);
    t.Field("AddTorqueRate", &BallSpinController::AddTorqueRate);
    t.Method("OnSpinPadDown", &BallSpinController::OnSpinPadDown);
    t.Method("OnSpinPadUp", &BallSpinController::OnSpinPadUp);
    t.Method("StopBallModel", &BallSpinController::StopBallModel);
    t.Method("StopSpin", &BallSpinController::StopSpin);
}

}  // namespace game

using game::BallSpinController;
ENGINE_REGISTER_COMPONENT(BallSpinController);
