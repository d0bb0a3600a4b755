#pragma once
// Ball: the thrown object. The physics engine moves it once thrown; this adds the throw impulse
// and opening spin, the steering spin, the Normal slot's automatic curve, per-kind quirks, a
// speed cap, the spinning look of its model, the ground effects, the out-of-bounds, hole and sea
// rules, the pins' crash sound, and the watch that decides when the shot is over.
#include <array>
#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "game/actors/actor_types.h"

namespace engine {
class Rigidbody;
}

namespace game {

enum class EffectType { Splash = 0, SandDust = 1, Bunker = 2, Reef = 3, Num = 4 };

class Ball final : public BallPort {
  public:
    static constexpr float InTheSeaPositionY = -0.2f;

    BallType ballType = BallType::Soccer;
    BallWeightType weightType = BallWeightType::Middle;
    float sleepMagnitude = 0.05f;  // the templates set it per kind
    float powerRate = 15;
    float maxSpeed = 10;
    float spinTorquePower = 10;
    float limitTorqueVelocity = 22;
    float addTorqueRate = 20;
    float blurRate = 3;
    float blurSpinRateMin = 1;
    float blurSpinRate = 0.3f;
    std::string impactSEName;
    float impactSEVolume = 1;
    engine::Vector3 inertiaTensor{0.1f, 0.1f, 0.1f};
    float effectScale = 1;
    std::array<std::shared_ptr<engine::Template>, 4> effetPrefabs;
    engine::Ref<engine::GameObject> appearance;
    float appearanceTorqueRate = 150;
    int maxTorqueSpeed = 1800;
    float pinHitSoundWait = 0.15f;
    // Still frames that end the throw, counted at the reference frame rate (kStillFrameRate):
    // the rest is timed in game seconds, so a faster display does not score a throw sooner.
    int stopBallCount = 30;
    static constexpr float kStillFrameRate = 60;
    // A throw that never comes to rest (a ball jittering in a gutter) ends as if it rested after
    // shotTimeLimit game seconds, or once it has moved slower than walking (slowSpeed, m/s) for
    // slowTimeLimit seconds.
    float shotTimeLimit = 20;
    float slowSpeed = 1.0f;
    float slowTimeLimit = 2;
    float autoCurveAddTorque = 0;
    float autoCurveAddTorqueSpeed = 0;
    float autoCurveSpinRate = 1;
    bool isAutoCurveAddTorqueRandom = true;

    BallType Type() const override { return ballType; }
    BallWeightType Weight() const override { return weightType; }
    float PowerRate() const { return powerRate; }
    float BlurRate() const { return blurRate; }
    float BlurSpinRateMin() const { return blurSpinRateMin; }
    float BlurSpinRate() const { return blurSpinRate; }
    bool IsHitHole() const { return mIsHitHole; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void Shot(engine::Vector3 force) override;
    void AddFirstTorque(engine::Vector3 torque) override;
    void AddSpinControllerTorque(engine::Vector3 torque) override;
    void AddTorque(engine::Vector3 spinVec);
    void Wait() override;
    void StopWaitShotEnd() override;
    void PlayImpactSE() override;
    void SetBallCamera(BallCameraPort* ballCamera) { mBallCamera = engine::Ref<BallCameraPort>(ballCamera); }
    void PlayEffect(int type);
    void RecievePinHitObject();
    void SetAppearanceTorque(engine::Vector3 spinVec);
    // Turns the model at `power` radians per second about its own axes (the tutorial shows a spin
    // on the held ball with it); zero stops it.
    void appearanceRotarion(engine::Vector3 power);
    engine::Vector3 AppearanceRotation() const { return mAppearanceRotation; }
    // Makes this kind's ball play as its slot (power, spread, spin factors); once only.
    void ApplySlot(float powerRate, float blurRate, float spinRate, float spinBlurRate);

    // What a collision does to the ball (counted for every collision that begins).
    void OnBound();
    // Trigger handling by the volume's object (tag and ground component).
    void EnterVolume(engine::GameObject& volume);
    void StayVolume(engine::GameObject& volume);
    void ExitVolume(engine::GameObject& volume);

    // Read back by tests and tools.
    bool IsShoted() const { return mIsShoted; }
    int BoundCount() const { return boundCnt; }
    int StopCount() const { return stopCnt; }
    const engine::Vector3& FirstTorque() const { return mFirstTorque; }
    float ShotAutoCurveTime() const { return mShotAutoCurveTime; }
    float ShotElapsedTime() const { return mShotElapsedTime; }
    const engine::Vector3& AutoCurveAddTorque() const { return mShotAutoCurveAddTorque; }
    const engine::Vector3& AutoCurveAddTorqueMax() const { return mShotAutoCurveAddTorqueMax; }
    const engine::Vector3& AutoCurveAddTorqueSpeed() const { return mShotAutoCurveAddTorqueSpeed; }
    engine::GameObject* ContactGround() const { return mContactGround.get(); }
    bool IsBallCamera() const { return mIsBallCamera; }
    int PinHitObjectCount() const { return mPinHitObjectCount; }

    static void Reflect(engine::TypeInfo<Ball>& t);

  private:
    engine::Task WaitShotEnd();
    engine::Task GatherPinHits();
    void OutOfBounds();
    void TurnAppearance(float dt);

    engine::Rigidbody* Body() const;
    mutable engine::Ref<engine::Rigidbody> mBody;
    // The rigid body, collider and trail (no-ops where the object has none).
    void BodySleep();
    void BodyWake();
    void SetGravity(bool on);
    void SetCollider(bool on);
    void SetTrail(bool on);
    void SetInertia(const engine::Vector3& diag);
    void AddImpulse(const engine::Vector3& j);
    void AddAngularVelocityChange(const engine::Vector3& w);
    void AddTorqueForce(const engine::Vector3& t);
    engine::Vector3 Velocity() const;
    void SetVelocity(const engine::Vector3& v);
    engine::Vector3 AngularVelocity() const;
    void SetAngularVelocity(const engine::Vector3& w);

    engine::Ref<engine::GameObject> mContactGround;
    bool mIsShoted = false;
    engine::Vector3 mAppearanceRotation{0, 0, 0};
    int boundCnt = 0;
    int stopCnt = 0;            // consecutive still frames
    float mStillSeconds = 0;    // game seconds of those frames
    engine::Vector3 mFirstTorque{0, 0, 0};
    int mPinHitObjectCount = 0;
    float mPinHitObjectTimer = 0;
    bool mIsHitHole = false;
    float mShotElapsedTime = 0;
    float mShotAutoCurveTime = 0;
    engine::Vector3 mShotAutoCurveAddTorque{0, 0, 0};
    engine::Vector3 mShotAutoCurveAddTorqueMax{0, 0, 0};
    engine::Vector3 mShotAutoCurveAddTorqueSpeed{0, 0, 0};
    engine::Ref<BallCameraPort> mBallCamera;
    bool mIsBallCamera = false;
    bool mIsSlotApplied = false;
};

}  // namespace game

ENGINE_ENUM_NAMES(game::BallWeightType, "Light", "Middle", "Heavy");
ENGINE_ENUM_NAMES(game::EffectType, "Splash", "SandDust", "Bunker", "Reef", "Num");
