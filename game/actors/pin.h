#pragma once
// Pin: one bowling pin. Watches itself every frame and reports its fall once ("PinDown" with its
// coins), reports the first hard hit after a reset (the ball's crash sound), gives the ball's
// extra push when the ball enters its trigger, and can be swapped to its gold look.
#include <string>

#include "engine/core/game_object.h"
#include "game/core/pin_down_event_data.h"

namespace engine {
class Rigidbody;
}

namespace game {

class Pin final : public engine::Behaviour {
  public:
    float standAngle = 45.0f;        // degrees of tilt about local x or z beyond which it is down
    float sleepMagnitude = 0.05f;    // m/s and rad/s
    float soundHitMagnitude = 1.0f;  // signed world x or z velocity of a hit
    int coin = 1;
    int goldCoin = 10;
    engine::Ref<engine::GameObject> pinModel;
    std::string normalMaterial;  // material asset paths of the two looks
    std::string goldMaterial;
    std::string _EventPinEntry;  // names of the plain events
    std::string _EventPinReset;
    engine::Ref<PinDownEventData> _EventPinDown;  // on the pin; added when the template has none
    std::string _EventPinHitObject;
    float attackNormal = 0, attackPower = 0, attackSpecial = 0;
    float upRate = 0;
    float randForce = 0.5f;
    float pinDownFar = 0.15f;

    bool IsAlive() const { return mIsAlive; }
    bool IsGold() const { return mIsGold; }
    bool IsHitLane() const { return mIsHitLane; }
    // In contact with the lane, or was until a moment ago (kLaneContactGrace).
    bool IsOnLane() const;
    static constexpr double kLaneContactGrace = 0.06;  // game seconds: a few frames of rocking
    bool IsCallHitSound() const { return mIsCallHitSound; }
    // Standing by its report but lying by the fall rules (tilted, or off its spot off the lane).
    bool IsLying() const;
    // Still moving or turning, standing or down (IsSleep accepts either speed low): a standing one
    // may yet fall, a fallen one rolling about may yet knock others.
    bool IsMoving() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnDisable() override;

    void Reset();
    void ResetPosition();
    void ChageGoldPin(bool isGold);
    void SetKinematic(bool isKinematic);
    void WakeUp();
    bool IsSleep() const;
    void PinDown();
    void CallPinHitSound();

    // The fall rules on their own (local Euler angles in [0, 360), offset from the spot).
    static bool IsTilted(const engine::Vector3& localEuler, float standAngle);
    static bool IsOffSpot(const engine::Vector3& localPosition, bool onLane, float far);
    static bool IsHit(const engine::Vector3& velocity, float magnitude);

    static void Reflect(engine::TypeInfo<Pin>& t);

  private:
    bool TiltedNow() const;
    // The last tilt test and what it was made of (TiltedNow).
    struct Tilt {
        bool valid = false, tilted = false;
        engine::Quaternion rotation{1, 0, 0, 0};
        float standAngle = 0;
    };
    mutable Tilt mTilt;
    engine::Rigidbody* Body() const;
    mutable engine::Ref<engine::Rigidbody> mBody;
    engine::Vector3 BodyVelocity() const;
    void ResetBodyMotion();
    void ApplyLook();
    bool mIsAlive = true;
    bool mIsGold = false;
    bool mIsCallHitSound = false;
    bool mIsHitLane = false;
    int mLaneContacts = 0;      // lane contacts of the pin's colliders now
    double mLaneLeftTime = -1;  // game time the last one ended; -1: none since set up
    int mReleaseSteps = 0;      // physics steps until a pin let go by its carrier is brought to rest
};

}  // namespace game
