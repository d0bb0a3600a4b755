#pragma once
// BallSpinController: the spin pad. A flick on the pad adds fresh spin that decays fast into a
// total that decays slowly (capped at LimitSpinPower) and steers the ball every frame; dragging
// on the pad turns its ball model like a trackball. The pad's button calls OnSpinPadDown and
// OnSpinPadUp.
#include "engine/core/game_object.h"
#include "game/actors/actor_types.h"

namespace engine {
class Rigidbody;
}

namespace game {

class BallSpinController final : public BallSpinControllerPort {
  public:
    engine::Ref<engine::GameObject> spinController;  // the pad's button
    engine::Ref<engine::GameObject> ballModel;       // with a rigid body
    engine::Ref<engine::GameObject> flickFeedback;   // pulses on every flick that took (the pad's face)
    float flickPulseScale = 1.25f;
    float flickPulseTime = 0.25f;  // seconds, out and back
    float ballRotateSpeed = 5.0f;
    float LimitSpinPower = 30.0f;
    float NowSpinAttenuationRate = 0.6f;
    float TotalSpinAttenuationRate = 0.999f;
    float AddTorqueRate = 0.01f;

    void Start() override;
    void Update() override;

    void OnSpinPadDown();
    void OnSpinPadUp();
    void StopBallModel() override;
    void StopSpin() override;
    void TutorialAddRotate(float addRotate);

    // One frame of the spin's decay; returns the total sent to the ball.
    engine::Vector3 StepSpin();
    const engine::Vector3& TotalSpinPower() const { return mTotalSpinPower; }
    const engine::Vector3& NowSpinPower() const { return mNowSpinPower; }
    bool IsPressed() const { return mPressed; }
    int FlickCount() const { return mFlickCount; }

    static void Reflect(engine::TypeInfo<BallSpinController>& t);

  private:
    engine::Rigidbody* ModelBody() const;
    void TurnModel(const engine::Vector3& accel);
    void WakeModel();
    void StopModel();
    void PulseFeedback();
    int mFlickCount = 0;
    engine::Vector3 mFeedbackScale{1, 1, 1};
    bool mFeedbackScaleKnown = false;
    engine::Vector3 mTotalSpinPower{0, 0, 0};
    engine::Vector3 mNowSpinPower{0, 0, 0};
    engine::Vector3 mTouchPosition{0, 0, 0};
    engine::Vector3 mLastTouch{0, 0, 0};
    float mElapsedTime = 0;
    bool mPressed = false;
};

}  // namespace game
