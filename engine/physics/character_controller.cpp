/*
 * Moves an upright capsule on request: Move scales the fields to world size, lets
 * physics::MoveCapsule work out where the capsule ends, then writes the result to the transform
 * and notifies the physics system. Grounding, flags and velocity are stored for the getters.
 */
#include "engine/physics/character_controller.h"

#include "engine/core/world.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/character_motor.h"
#include "engine/physics/physics_system.h"

namespace engine {

bool CharacterController::Describe(physics::ShapeDesc& out, std::string&) const {
    out.type = physics::ShapeType::Capsule;
    out.center = center;
    out.radius = radius;
    out.height = height;
    out.direction = 1;
    return true;
}

int CharacterController::Move(const Vector3& delta) {
    // A NaN written to the transform would spread into later positions.
    if (!physics::Finite(delta)) {
        world().log().Errorf("{}: CharacterController.Move: delta ({}, {}, {}) is not finite; ignored",
                             gameObject().name, delta.x, delta.y, delta.z);
        return mFlags = CollisionNone;
    }
    auto* sys = world().Get<PhysicsSystem>();
    const float dt = world().time().deltaTime;
    // Outside the simulation the object moves by the full delta, with no collision test.
    if (!sys || !InSimulation()) {
        transform().SetPosition(transform().position() + delta);
        mGrounded = false;
        mVelocity = dt > 0 ? delta / dt : Vector3(0);
        return mFlags = CollisionNone;
    }
    Vector3 s = transform().lossyScale();
    physics::CapsuleParams params;
    // The cross-section stays round, so the larger horizontal scale wins: radius 0.5 with scale
    // (2, 1, 3) gives 1.5.
    params.radius = radius * std::max(std::abs(s.x), std::abs(s.z));
    params.height = height * std::abs(s.y);
    params.stepOffset = stepOffset;
    params.slopeLimit = slopeLimit;
    params.layer = gameObject().layer();
    params.self = sys->physicsWorld().BodyOf(colliderId());
    // The capsule stays upright whatever the object's rotation.
    Vector3 start = transform().position() + transform().rotation() * (center * s);
    physics::CapsuleMoveResult r = physics::MoveCapsule(sys->physicsWorld(), params, start, delta);
    // Only the displacement is applied, which keeps the capsule's offset from the object's origin.
    Vector3 moved = r.position - start;
    transform().SetPosition(transform().position() + moved);
    sys->TeleportFromTransform(*this);
    mGrounded = r.below;
    mFlags = (r.sides ? CollisionSides : 0) | (r.above ? CollisionAbove : 0) | (r.below ? CollisionBelow : 0);
    // Uses the distance really covered, so pushing against a wall gives less than delta / dt.
    mVelocity = dt > 0 ? moved / dt : Vector3(0);
    return mFlags;
}

void CharacterController::Reflect(TypeInfo<CharacterController>& t) {
    t.Inherit<Collider>();
    t.Field("center", &CharacterController::center);
    t.Field("radius", &CharacterController::radius);
    t.Field("height", &CharacterController::height);
    t.Field("slopeLimit", &CharacterController::slopeLimit);
    t.Field("stepOffset", &CharacterController::stepOffset);
}

}  // namespace engine

using engine::CharacterController;
ENGINE_REGISTER_COMPONENT(CharacterController);
