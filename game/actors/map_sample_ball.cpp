/*
 * Carries a ball through one throw. Wait parks it without physics in the player's hand, Shot
 * releases it with an impulse, and FixedUpdate watches it until it rests or falls too low, then
 * asks the stage to score. mIsShoted gates this: while it is false FixedUpdate does nothing, so
 * one Shot leads to at most one ScoreResult.
 */
#include "game/actors/map_sample_ball.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/map_singletons.h"
#include "game/actors/player.h"
#include "game/stage/stage_flow_base.h"

namespace game {

void MapSampleBall::Reflect(engine::TypeInfo<MapSampleBall>& t) {
    t.Field("powerRate", &MapSampleBall::powerRate);
    t.Field("blurRate", &MapSampleBall::blurRate);
    t.Field("restSpeed", &MapSampleBall::restSpeed);
    t.Field("restTime", &MapSampleBall::restTime);
    t.Field("lostHeight", &MapSampleBall::lostHeight);
    t.Method("Wait", &MapSampleBall::Wait);
    t.Method("PlayEffect", &MapSampleBall::PlayEffect);
}

void MapSampleBall::Start() {
    if (auto* stage = FindSingleton<StageFlowBase>(world())) stage->RegisterBall(this);
}

void MapSampleBall::Wait() {
    mIsShoted = false;
    mRest = 0;
    auto* rb = GetComponent<engine::Rigidbody>();
    if (rb) {
        rb->isKinematic = true;
        rb->SetVelocity(engine::vec::zero);
        rb->SetAngularVelocity(engine::vec::zero);
    }
    if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(false);
    auto* stage = FindSingleton<StageFlowBase>(world());
    auto* player = stage ? dynamic_cast<Player*>(stage->Player()) : nullptr;
    if (player && player->ballHand) {
        transform().SetParent(player->ballHand.get(), false);
        transform().SetLocalPosition(engine::Vector3(0, -0.12f, 0.04f));
        transform().SetLocalRotation(engine::quat::Identity());
    }
}

void MapSampleBall::Shot(engine::Vector3 force) {
    // Detached with its world pose kept, so the flight starts where the hand held it.
    transform().SetParent(nullptr, true);
    if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(true);
    if (auto* rb = GetComponent<engine::Rigidbody>()) {
        rb->isKinematic = false;
        rb->WakeUp();
        rb->AddForce(force, engine::ForceMode::Impulse);
    }
    mIsShoted = true;
    mRest = 0;
}

void MapSampleBall::AddFirstTorque(engine::Vector3 torque) {
    if (auto* rb = GetComponent<engine::Rigidbody>())
        rb->AddTorque(torque * 1e-4f, engine::ForceMode::Impulse);
}

void MapSampleBall::PlayEffect(int) {}

void MapSampleBall::FixedUpdate() {
    if (!mIsShoted) return;
    auto* rb = GetComponent<engine::Rigidbody>();
    const bool lost = transform().position().y < lostHeight;
    // Slow time has to be unbroken: one step at restSpeed or faster, or a missing body, puts the
    // count back to 0. With restTime 1 and a step of 0.02 s, that is about 50 slow steps in a row.
    mRest = rb && glm::length(rb->velocity()) < restSpeed ? mRest + world().time().fixedDeltaTime : 0;
    if (lost || mRest >= restTime) {
        // Cleared before the stage is told, so a Shot made from inside ScoreResult is not
        // cancelled afterwards.
        mIsShoted = false;
        if (auto* stage = FindSingleton<StageFlowBase>(world())) stage->ScoreResult();
    }
}

ENGINE_REGISTER_COMPONENT(MapSampleBall);

}  // namespace game
