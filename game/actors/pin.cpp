#include "game/actors/pin.h"

#include <cstring>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "game/actors/actor_hub.h"

namespace game {

using engine::Vector3;

bool Pin::IsTilted(const Vector3& e, float a) {
    // Angles read back from a rotation carry float noise: a pin set at exactly the stand angle
    // must stay up.
    constexpr float kNoise = 1e-3f;
    a += kNoise;
    bool aboutX = e.x > a && e.x < 360.0f - a;
    bool aboutZ = e.z > a && e.z < 360.0f - a;
    return aboutX || aboutZ;
}

bool Pin::IsOffSpot(const Vector3& p, bool onLane, float far) {
    return !onLane && glm::dot(p, p) >= far * far;
}

bool Pin::IsHit(const Vector3& v, float m) {
    return v.x >= m || v.z >= m;
}

void Pin::Awake() {
    if (!_EventPinDown)
        _EventPinDown = engine::Ref<PinDownEventData>(gameObject().AddComponent<PinDownEventData>());
}

void Pin::Start() {
    mIsAlive = true;
    if (!_EventPinEntry.empty()) hub::PostNamedEvent(world(), _EventPinEntry);
    Reset();
}

void Pin::Update() {
    if (!mIsAlive || hub::IsResult(world())) return;
    if (TiltedNow()) PinDown();
    if (IsOffSpot(transform().localPosition(), IsOnLane(), pinDownFar)) PinDown();
    if (IsHit(BodyVelocity(), soundHitMagnitude)) CallPinHitSound();
}

bool Pin::TiltedNow() const {
    // The same rotation, bit for bit, and stand angle give the same answer: a standing pin that
    // nothing touches skips reading its angles back every frame.
    const engine::Quaternion& q = transform().localRotation();
    if (!mTilt.valid || std::memcmp(&q, &mTilt.rotation, sizeof q) != 0 ||
        std::memcmp(&standAngle, &mTilt.standAngle, sizeof standAngle) != 0) {
        mTilt.valid = true;
        mTilt.rotation = q;
        mTilt.standAngle = standAngle;
        mTilt.tilted = IsTilted(transform().localEulerAngles(), standAngle);
    }
    return mTilt.tilted;
}

bool Pin::IsLying() const {
    return mIsAlive && (TiltedNow() ||
                        IsOffSpot(transform().localPosition(), IsOnLane(), pinDownFar));
}

void Pin::Reset() {
    ChageGoldPin(false);
    ResetPosition();
    mIsCallHitSound = false;
    mIsAlive = true;
    if (!_EventPinReset.empty()) hub::PostNamedEvent(world(), _EventPinReset);
}

void Pin::ResetPosition() {
    transform().SetLocalPosition(engine::vec::zero);
    transform().SetLocalRotation(engine::quat::Identity());
    ResetBodyMotion();
    mIsCallHitSound = false;
}

void Pin::PinDown() {
    if (!mIsAlive) return;
    // Cleared first: a listener that looks at the pin sees it down.
    mIsAlive = false;
    if (!_EventPinDown) return;
    _EventPinDown->SetCoin(mIsGold ? goldCoin : coin);
    _EventPinDown->SetIsGold(mIsGold);
    hub::PostEvent(world(), *_EventPinDown);
}

void Pin::CallPinHitSound() {
    if (mIsCallHitSound) return;
    mIsCallHitSound = true;
    if (!_EventPinHitObject.empty()) hub::PostNamedEvent(world(), _EventPinHitObject);
}

void Pin::ChageGoldPin(bool isGold) {
    mIsGold = isGold;
    ApplyLook();
}

// ---- body (physics) ----

engine::Rigidbody* Pin::Body() const {
    if (!mBody) mBody = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    return mBody.get();
}

Vector3 Pin::BodyVelocity() const {
    auto* rb = Body();
    return rb ? rb->velocity() : engine::vec::zero;
}

void Pin::ResetBodyMotion() {
    auto* rb = Body();
    if (!rb || rb->isKinematic) return;
    // The body jumps with the transform: set up again on the spot, at rest.
    rb->SetPosition(transform().position());
    rb->SetRotation(transform().rotation());
    rb->SetVelocity(engine::vec::zero);
    rb->SetAngularVelocity(engine::vec::zero);
    // Set up at rest: a pin standing on its spot stays put until something touches it, instead
    // of creeping over the lane on contact noise.
    rb->Sleep();
}

void Pin::SetKinematic(bool isKinematic) {
    auto* rb = Body();
    if (!rb) return;
    // Let go by its carrier (an island that stops under the approaching ball), the pin would keep
    // the island's speed while the deck under it stands still, and trip over its small base. The
    // switch happens in the next step; the step after, the pin is brought to rest on the deck.
    if (rb->isKinematic && !isKinematic) mReleaseSteps = 2;
    rb->isKinematic = isKinematic;
}

void Pin::FixedUpdate() {
    if (mReleaseSteps == 0 || --mReleaseSteps > 0) return;
    auto* rb = Body();
    if (!rb || rb->isKinematic) return;
    rb->SetVelocity(engine::vec::zero);
    rb->SetAngularVelocity(engine::vec::zero);
}

void Pin::WakeUp() {
    if (auto* rb = Body()) rb->WakeUp();
}

bool Pin::IsMoving() const {
    auto* rb = Body();
    if (!rb || rb->isKinematic) return false;
    // One that dropped off the deck into the sea can knock nothing any more.
    if (transform().localPosition().y < -0.3f) return false;
    // Faster than a rock on the deck: a pin this lively can still fall or knock another.
    constexpr float kSpeed = 0.2f, kTurn = 1.0f;  // m/s, rad/s
    Vector3 v = rb->velocity(), w = rb->angularVelocity();
    return glm::dot(v, v) >= kSpeed * kSpeed || glm::dot(w, w) >= kTurn * kTurn;
}

bool Pin::IsSleep() const {
    auto* rb = Body();
    if (!rb) return true;
    Vector3 v = rb->velocity(), w = rb->angularVelocity();
    float m2 = sleepMagnitude * sleepMagnitude;
    return glm::dot(v, v) < m2 || glm::dot(w, w) < m2;
}

void Pin::OnTriggerEnter(engine::Collider& other) {
    if (!mIsAlive || !other.gameObject().CompareTag("Ball")) return;
    auto* rb = Body();
    engine::Rigidbody* ballBody = other.attachedRigidbody();
    if (!rb || !ballBody) return;
    Vector3 dir = engine::SafeNormalize(rb->position() - ballBody->position());
    float strength = 0;
    switch (hub::CurrentBallType(world())) {
        case BallParamType::Normal:
            strength = attackNormal;
            break;
        case BallParamType::Power:
            strength = attackPower;
            break;
        case BallParamType::Aim:
            strength = attackSpecial;
            break;
        default:
            break;
    }
    float r = world().random().Range(randForce, 1.0f);
    rb->WakeUp();  // set up asleep: a sleeping body would drop the push
    rb->AddForce((dir * strength + Vector3(0, upRate, 0)) * r, engine::ForceMode::Force);
}

// Each of the pin's colliders touches the lane on its own, and a pin standing on its small base
// rocks in and out of contact every few frames: count the contacts, and let a standing pin keep the
// lane for a moment after the last one ends.
void Pin::OnCollisionEnter(const engine::Collision& c) {
    if (!c.gameObject || !c.gameObject->CompareTag("Lane")) return;
    ++mLaneContacts;
    mIsHitLane = true;
}

void Pin::OnCollisionExit(const engine::Collision& c) {
    if (!c.gameObject || !c.gameObject->CompareTag("Lane")) return;
    if (--mLaneContacts > 0) return;
    mLaneContacts = 0;
    mIsHitLane = false;
    mLaneLeftTime = world().time().time;
}

void Pin::OnDisable() {
    // Hidden, it touches nothing; no contact end is reported for that.
    mLaneContacts = 0;
    mIsHitLane = false;
    mLaneLeftTime = -1;
}

bool Pin::IsOnLane() const {
    return mIsHitLane || (mLaneLeftTime >= 0 && world().time().time - mLaneLeftTime < kLaneContactGrace);
}

// ---- look (renderer) ----

void Pin::ApplyLook() {
    if (!pinModel) return;
    auto* renderer = pinModel->GetComponent<engine::MeshRenderer>();
    const std::string& path = mIsGold ? goldMaterial : normalMaterial;
    if (!renderer || path.empty()) return;
    if (auto material = world().assets().Load<engine::Material>(path)) renderer->SetSharedMaterial(material);
}

void Pin::Reflect(engine::TypeInfo<Pin>& t) {
    t.Field("standAngle", &Pin::standAngle);
    t.Field("sleepMagnitude", &Pin::sleepMagnitude);
    t.Field("soundHitMagnitude", &Pin::soundHitMagnitude);
    t.Field("coin", &Pin::coin);
    t.Field("goldCoin", &Pin::goldCoin);
    t.Field("pinModel", &Pin::pinModel);
    t.Field("normalMaterial", &Pin::normalMaterial);
    t.Field("goldMaterial", &Pin::goldMaterial);
    t.Field("_EventPinEntry", &Pin::_EventPinEntry);
    t.Field("_EventPinReset", &Pin::_EventPinReset);
    t.Field("_EventPinDown", &Pin::_EventPinDown);
    t.Field("_EventPinHitObject", &Pin::_EventPinHitObject);
    t.Field("attackNormal", &Pin::attackNormal);
    t.Field("attackPower", &Pin::attackPower);
    t.Field("attackSpecial", &Pin::attackSpecial);
    t.Field("upRate", &Pin::upRate);
    t.Field("randForce", &Pin::randForce);
    t.Field("pinDownFar", &Pin::pinDownFar);
    t.Method("Reset", &Pin::Reset);
    t.Method("ResetPosition", &Pin::ResetPosition);
    t.Method("PinDown", &Pin::PinDown);
    t.Method("WakeUp", &Pin::WakeUp);
}

}  // namespace game

using game::Pin;
ENGINE_REGISTER_COMPONENT(Pin);
