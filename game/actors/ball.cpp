#include "game/actors/ball.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/platform/app.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/trail_renderer.h"
#include "game/actors/actor_hub.h"
#include "game/actors/ground.h"

namespace game {

using engine::Vector3;

namespace {
bool HasComponentNamed(const engine::GameObject& go, std::string_view type) {
    for (auto& c : go.components())
        if (c->GetTypeInfo() && c->GetTypeInfo()->name == type) return true;
    return false;
}
}  // namespace

void Ball::Awake() {
    BodySleep();
}

void Ball::Start() {
    SetTrail(false);
    mIsShoted = false;
    stopCnt = 0;
    mStillSeconds = 0;
    if (hub::RegisterBall(world(), this))
        BodyWake();
    else
        BodySleep();
    SetGravity(false);
}

void Ball::OnEnable() {
    hub::ChangeRegisterBall(world(), this);
    hub::SetBallShadowParent(world(), this);
}

void Ball::Update() {
    float dt = world().time().deltaTime;
    SetInertia(inertiaTensor);
    if (!mIsShoted) {
        BodySleep();
        if (appearance && mAppearanceRotation != Vector3(0, 0, 0)) TurnAppearance(dt);
        return;
    }
    AddAngularVelocityChange(mFirstTorque);
    mShotElapsedTime += dt;

    if (hub::CurrentBallType(world()) == BallParamType::Normal && mShotElapsedTime >= mShotAutoCurveTime) {
        float max = mShotAutoCurveAddTorqueMax.x;
        float x = mShotAutoCurveAddTorque.x + mShotAutoCurveAddTorqueSpeed.x * dt;
        x = max > 0 ? engine::mathf::Clamp(x, 0, max) : engine::mathf::Clamp(x, max, 0);
        mShotAutoCurveAddTorque = {x, 0, 0};
        AddTorque({x, 0, 0});
    }

    if (ballType == BallType::Tire) {
        Vector3 w = AngularVelocity();
        if (w.z > 100 || w.z < -100) SetAngularVelocity({w.x, w.y, 0});
    }

    if (mIsBallCamera) {
        Vector3 v = Velocity();
        hub::SetBallCameraMoveDirection(world(), mBallCamera.get(), engine::SafeNormalize({v.x, 0, v.z}));
    }
    if (appearance) TurnAppearance(dt);
}

void Ball::FixedUpdate() {
    Vector3 v = Velocity();
    float speed = glm::length(v);
    if (speed > maxSpeed) {
        v *= maxSpeed / speed;
        SetVelocity(v);
    }
    // The ground's rolling drag (greens and roughs hold the ball; the lane lets it run).
    if (!mIsShoted || !mContactGround) return;
    auto* ground = mContactGround->GetComponent<Ground>();
    const float drag = ground ? ground->RollingDrag() : 0;
    if (drag <= 0) return;
    const float keep = std::max(0.0f, 1.0f - drag * world().time().fixedDeltaTime);
    SetVelocity({v.x * keep, v.y, v.z * keep});
}

void Ball::AddTorque(Vector3 spinVec) {
    Vector3 w = engine::quat::AngleAxis(hub::CurrentCameraYaw(world()), engine::vec::up) * spinVec;
    Vector3 v = Velocity();
    float speed = glm::length(v);
    mFirstTorque /= 50.0f;
    if (speed < limitTorqueVelocity) AddTorqueForce(Vector3(w.x, -w.z, w.y) * (speed / addTorqueRate));
    SetVelocity(v + w * speed * spinTorquePower * world().time().deltaTime);
}

void Ball::Shot(Vector3 force) {
    mIsBallCamera = false;
    world().log().Info(fmt::format("ShotPower = ({:.2f}, {:.2f}, {:.2f})!!!", force.x, force.y, force.z));
    SetGravity(true);
    BodyWake();
    AddImpulse(force);
    transform().SetLocalRotation(engine::quat::Identity());
    SetCollider(true);
    StopCoroutine("WaitShotEnd");
    StartCoroutine(WaitShotEnd(), "WaitShotEnd");
    mIsShoted = true;
    boundCnt = 0;
    mFirstTorque = engine::vec::zero;
    mShotElapsedTime = 0;
    auto& rnd = world().random();
    mShotAutoCurveTime = hub::MapBallAutoCurveStartTime(world()) +
                         rnd.Range(0.0f, hub::MapBallAutoCurveAddRandomTime(world()));
    mShotAutoCurveAddTorque = engine::vec::zero;
    if (isAutoCurveAddTorqueRandom) {
        float max = rnd.Range(-autoCurveAddTorque, autoCurveAddTorque);
        mShotAutoCurveAddTorqueMax = {max, 0, 0};
        mShotAutoCurveAddTorqueSpeed = {max < 0 ? -autoCurveAddTorqueSpeed : autoCurveAddTorqueSpeed, 0, 0};
    } else {
        int r = rnd.Range(0, 1000);
        float side = r <= 500 ? 1.0f : -1.0f;
        mShotAutoCurveAddTorqueMax = {side * autoCurveAddTorque, 0, 0};
        mShotAutoCurveAddTorqueSpeed = {side * autoCurveAddTorqueSpeed, 0, 0};
    }
}

void Ball::AddFirstTorque(Vector3 torque) {
    mFirstTorque = torque;
    AddAngularVelocityChange(torque);
}

void Ball::AddSpinControllerTorque(Vector3 torque) {
    if (hub::CurrentBallType(world()) == BallParamType::Normal && mShotElapsedTime >= mShotAutoCurveTime) {
        float dt = world().time().deltaTime;
        float max = mShotAutoCurveAddTorqueMax.x;
        float grown = max + torque.x * autoCurveSpinRate * dt;
        if (mShotAutoCurveAddTorqueSpeed.x > 0 && torque.x < 0)
            mShotAutoCurveAddTorqueMax.x = engine::mathf::Clamp(grown, 0, max);
        else if (mShotAutoCurveAddTorqueSpeed.x <= 0 && torque.x > 0)
            mShotAutoCurveAddTorqueMax.x = engine::mathf::Clamp(grown, max, 0);
    }
    AddTorque(torque);
}

void Ball::OnCollisionEnter(const engine::Collision&) {
    OnBound();
}

void Ball::OnBound() {
    ++boundCnt;
    if (ballType == BallType::SuperBall && boundCnt >= 4) {
        Vector3 v = Velocity();
        SetVelocity({v.x, v.y * 0.8f, v.z});
    }
    if (boundCnt >= 2 && ballType != BallType::Bawling) mFirstTorque = engine::vec::zero;
}

engine::Task Ball::WaitShotEnd() {
    float shotSeconds = 0, slowSeconds = 0;
    for (;;) {
        const float dt = world().time().deltaTime;
        Vector3 v = Velocity();
        bool still = glm::dot(v, v) < sleepMagnitude * sleepMagnitude && mContactGround &&
                     !hub::SerchMovePins(world());
        stopCnt = still ? stopCnt + 1 : 0;
        mStillSeconds = still ? mStillSeconds + dt : 0;
        if (mContactGround) mFirstTorque /= 100.0f;
        shotSeconds += dt;
        slowSeconds = glm::dot(v, v) < slowSpeed * slowSpeed ? slowSeconds + dt : 0;
        const bool limit = shotSeconds >= shotTimeLimit || slowSeconds >= slowTimeLimit;
        // Half a reference frame over the count: at the reference rate the frame after the
        // count ends it, as before, despite rounding in the sum.
        const bool rested = mStillSeconds > (stopBallCount + 0.5f) / kStillFrameRate;
        if (rested || limit) {
            if (limit) {
                world().log().Info(fmt::format("Ball Time Limit ({:.1f} s, slow for {:.1f} s)", shotSeconds,
                                               slowSeconds));
                if (auto* summary = world().Get<engine::RunSummary>()) {
                    auto& n = summary->game["throwsEndedByLimit"];
                    n = n.is_number() ? n.get<int>() + 1 : 1;
                }
            }
            stopCnt = 0;
            mStillSeconds = 0;
            BodySleep();
            hub::SetActiveBallSpinController(world(), false);
            co_await engine::Seconds{1.0f};
            mIsShoted = false;
            world().log().Info("Ball Sleep");
            hub::ScoreResult(world());
            hub::StopSE(world(), "Ball00");
            co_return;
        }
        if (!hub::GetIsPlayerCameraActive(world()) && transform().position().y < InTheSeaPositionY &&
            !hub::SerchMovePins(world())) {
            world().log().Info("ball sea down");
            hub::ScoreResult(world());
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void Ball::StopWaitShotEnd() {
    StopCoroutine("WaitShotEnd");
}

void Ball::OutOfBounds() {
    if (hub::GetIsPlayerCameraActive(world())) return;
    hub::BallInOB(world());
    if (!hub::SerchMovePins(world())) hub::ScoreResult(world());
}

void Ball::EnterVolume(engine::GameObject& v) {
    if (v.CompareTag("OB")) {
        OutOfBounds();
    } else if (v.CompareTag("Lane")) {
        mIsBallCamera = true;
        hub::PlaySE(world(), "Ball00");
    } else if (v.CompareTag("Hole")) {
        mIsHitHole = true;
    }
    if (HasComponentNamed(v, "Ground")) mContactGround = engine::Ref<engine::GameObject>(&v);
}

void Ball::StayVolume(engine::GameObject& v) {
    if (v.CompareTag("OB")) OutOfBounds();
    if (HasComponentNamed(v, "Ground")) mContactGround = engine::Ref<engine::GameObject>(&v);
}

void Ball::ExitVolume(engine::GameObject& v) {
    if (HasComponentNamed(v, "Ground")) mContactGround.reset();
    if (v.CompareTag("Lane")) {
        mIsBallCamera = false;
        hub::StopSE(world(), "Ball00");
    } else if (v.CompareTag("Hole")) {
        mIsHitHole = false;
    }
}

void Ball::PlayImpactSE() {
    if (!impactSEName.empty()) hub::PlaySE(world(), impactSEName, impactSEVolume);
}

void Ball::PlayEffect(int type) {
    if (type < 0 || type >= int(EffectType::Num)) {
        world().log().Errorf("Ball.PlayEffect: effect type {} is out of range", type);
        return;
    }
    auto& tpl = effetPrefabs[size_t(type)];
    if (!tpl) return;
    engine::GameObject* fx = world().Instantiate(*tpl, transform().position(), engine::quat::Identity());
    if (fx) fx->transform().SetLocalScale(engine::vec::one * effectScale);
}

void Ball::RecievePinHitObject() {
    if (mPinHitObjectCount == 0) {
        mPinHitObjectCount = 1;
        StartCoroutine(GatherPinHits(), "GatherPinHits");
    } else {
        ++mPinHitObjectCount;
    }
}

engine::Task Ball::GatherPinHits() {
    for (;;) {
        co_await engine::NextFrame{};
        mPinHitObjectTimer += world().time().deltaTime;
        if (mPinHitObjectTimer >= pinHitSoundWait) {
            hub::PlaySE(world(), mPinHitObjectCount > 3 ? "Pin00" : "Pin01");
            mPinHitObjectCount = 0;
            mPinHitObjectTimer = 0;
            co_return;
        }
    }
}

void Ball::SetAppearanceTorque(Vector3) {}

void Ball::ApplySlot(float powerScale, float blurScale, float spinScale, float spinBlurScale) {
    if (mIsSlotApplied) return;
    mIsSlotApplied = true;
    powerRate *= powerScale;  // mass = powerRate / maxSpeed stays
    maxSpeed *= powerScale;
    blurRate *= blurScale;
    spinTorquePower *= spinScale;
    blurSpinRateMin *= spinScale;
    blurSpinRate *= spinBlurScale;
}

void Ball::Wait() {
    StopCoroutine("WaitShotEnd");
    StopCoroutine("GatherPinHits");
    mPinHitObjectCount = 0;
    mPinHitObjectTimer = 0;
    BodySleep();
    SetGravity(false);
    transform().SetLocalPosition(engine::vec::zero);
    transform().SetLocalRotation(engine::quat::Identity());
    SetVelocity(engine::vec::zero);
    SetAngularVelocity(engine::vec::zero);
    mContactGround.reset();
    SetCollider(false);
    if (appearance) {
        appearance->transform().SetLocalPosition(engine::vec::zero);
        appearance->transform().SetLocalRotation(engine::quat::Identity());
    }
    stopCnt = 0;
    mStillSeconds = 0;
    mIsShoted = false;
}

void Ball::TurnAppearance(float dt) {
    auto& model = appearance->transform();
    model.SetLocalPosition(transform().localPosition());
    Vector3 v = Velocity();
    Vector3 n = engine::SafeNormalize(v);
    Vector3 axis = engine::SafeNormalize({n.x, 0, n.z});
    float rate = std::min(glm::length(v) * appearanceTorqueRate, float(maxTorqueSpeed));
    if (axis != engine::vec::zero)
        model.SetLocalRotation(engine::quat::AngleAxis(rate * dt, axis) * model.localRotation());
    // The tutorial's shown spin, about the ball's own axes (radians per second).
    const float spin = glm::length(mAppearanceRotation);
    if (spin > 0)
        model.SetLocalRotation(model.localRotation() *
                               engine::quat::AngleAxis(glm::degrees(spin * dt), mAppearanceRotation / spin));
}

void Ball::appearanceRotarion(Vector3 power) {
    mAppearanceRotation = power;
}

// ---- body (physics) ----

// The trail may sit on the ball or on a child (the model); inactive children count too, so a
// trail switched off stays off when its object comes back.
void Ball::SetTrail(bool on) {
    for (auto* trail : gameObject().GetComponentsInChildren<engine::TrailRenderer>(true)) {
        if (!on) trail->Clear();
        trail->SetEnabled(on);
    }
}

engine::Rigidbody* Ball::Body() const {
    if (!mBody) mBody = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    return mBody.get();
}

void Ball::OnTriggerEnter(engine::Collider& other) {
    EnterVolume(other.gameObject());
}
void Ball::OnTriggerStay(engine::Collider& other) {
    StayVolume(other.gameObject());
}
void Ball::OnTriggerExit(engine::Collider& other) {
    ExitVolume(other.gameObject());
}

void Ball::BodySleep() {
    if (auto* rb = Body()) rb->Sleep();
}
void Ball::BodyWake() {
    if (auto* rb = Body()) rb->WakeUp();
}
void Ball::SetGravity(bool on) {
    if (auto* rb = Body()) rb->useGravity = on;
}
void Ball::SetCollider(bool on) {
    for (auto* c : gameObject().GetComponents<engine::Collider>()) c->SetEnabled(on);
}
void Ball::SetInertia(const Vector3& diag) {
    if (auto* rb = Body()) rb->SetInertiaTensor(diag);
}
void Ball::AddImpulse(const Vector3& j) {
    if (auto* rb = Body()) rb->AddForce(j, engine::ForceMode::Impulse);
}
void Ball::AddAngularVelocityChange(const Vector3& w) {
    if (auto* rb = Body()) rb->AddTorque(w, engine::ForceMode::VelocityChange);
}
void Ball::AddTorqueForce(const Vector3& t) {
    if (auto* rb = Body()) rb->AddTorque(t, engine::ForceMode::Force);
}
Vector3 Ball::Velocity() const {
    auto* rb = Body();
    return rb ? rb->velocity() : engine::vec::zero;
}
void Ball::SetVelocity(const Vector3& v) {
    if (auto* rb = Body()) rb->SetVelocity(v);
}
Vector3 Ball::AngularVelocity() const {
    auto* rb = Body();
    return rb ? rb->angularVelocity() : engine::vec::zero;
}
void Ball::SetAngularVelocity(const Vector3& w) {
    if (auto* rb = Body()) rb->SetAngularVelocity(w);
}

void Ball::Reflect(engine::TypeInfo<Ball>& t) {
    t.Field("ballType", &Ball::ballType);
    t.Field("weightType", &Ball::weightType);
    t.Field("sleepMagnitude", &Ball::sleepMagnitude);
    t.Field("powerRate", &Ball::powerRate);
    t.Field("maxSpeed", &Ball::maxSpeed);
    t.Field("spinTorquePower", &Ball::spinTorquePower);
    t.Field("limitTorqueVelocity", &Ball::limitTorqueVelocity);
    t.Field("addTorqueRate", &Ball::addTorqueRate);
    t.Field("blurRate", &Ball::blurRate);
    t.Field("blurSpinRateMin", &Ball::blurSpinRateMin);
    t.Field("blurSpinRate", &Ball::blurSpinRate);
    t.Field("impactSEName", &Ball::impactSEName);
    t.Field("impactSEVolume", &Ball::impactSEVolume);
    t.Field("inertiaTensor", &Ball::inertiaTensor);
    t.Field("effectScale", &Ball::effectScale);
    t.Field("effetPrefabs", &Ball::effetPrefabs);
    t.Field("appearance", &Ball::appearance);
    t.Field("appearanceTorqueRate", &Ball::appearanceTorqueRate);
    t.Field("maxTorqueSpeed", &Ball::maxTorqueSpeed);
    t.Field("pinHitSoundWait", &Ball::pinHitSoundWait);
    t.Field("stopBallCount", &Ball::stopBallCount);
    t.Field("shotTimeLimit", &Ball::shotTimeLimit);
    t.Field("slowSpeed", &Ball::slowSpeed);
    t.Field("slowTimeLimit", &Ball::slowTimeLimit);
    t.Field("autoCurveAddTorque", &Ball::autoCurveAddTorque);
    t.Field("autoCurveAddTorqueSpeed", &Ball::autoCurveAddTorqueSpeed);
    t.Field("autoCurveSpinRate", &Ball::autoCurveSpinRate);
    t.Field("isAutoCurveAddTorqueRandom", &Ball::isAutoCurveAddTorqueRandom);
    t.Method("Wait", &Ball::Wait);
    t.Method("StopWaitShotEnd", &Ball::StopWaitShotEnd);
    t.Method("PlayImpactSE", &Ball::PlayImpactSE);
    t.Method("PlayEffect", &Ball::PlayEffect);
    t.Method("RecievePinHitObject", &Ball::RecievePinHitObject);
}

}  // namespace game

using game::Ball;
ENGINE_REGISTER_COMPONENT(Ball);
