/*
 * Passes calls and designer fields of a game component on to a simulated physics body, which
 * exists only while the component is in the simulation. Vectors given to setters and force calls
 * are first checked for NaN and infinity, and a bad one is logged and dropped. Without a body,
 * reads fall back to zero or to the transform, forces and velocities are discarded, and only pose
 * and inertia overrides are still stored. ApplyFields works the other way round: it pulls the
 * public fields, repairs bad ones from the last good values and pushes the result to the body.
 */
#include "engine/physics/rigidbody.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_system.h"

namespace engine {

using physics::Finite;

// Null while the id is 0, so callers must test the result each time.
physics::Body* Rigidbody::SimBody() const {
    return mBodyId ? mSim : nullptr;
}

// False means the caller must drop the whole call; the error has already been logged under `what`.
bool Rigidbody::CheckVector(const char* what, const Vector3& v) const {
    if (Finite(v)) return true;
    world().log().Errorf("{}: Rigidbody.{}: ({}, {}, {}) is not finite; ignored", gameObject().name, what,
                         v.x, v.y, v.z);
    return false;
}

Vector3 Rigidbody::velocity() const {
    auto* b = SimBody();
    return b ? b->velocity() : Vector3(0);
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!CheckVector("velocity", v)) return;
    if (auto* b = SimBody()) b->SetVelocity(v);
}

Vector3 Rigidbody::angularVelocity() const {
    auto* b = SimBody();
    return b ? b->angularVelocity() : Vector3(0);
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!CheckVector("angularVelocity", w)) return;
    if (auto* b = SimBody()) b->SetAngularVelocity(w);
}

Vector3 Rigidbody::position() const {
    auto* b = SimBody();
    return b ? b->position() : transform().position();
}

Quaternion Rigidbody::rotation() const {
    auto* b = SimBody();
    return b ? b->rotation() : transform().rotation();
}

void Rigidbody::SetPosition(const Vector3& p) {
    // Checked before the transform is touched, so a NaN reaches neither the transform nor the
    // body.
    if (!CheckVector("position", p)) return;
    transform().SetPosition(p);
    // Runs after the transform write because the system is passed no pose of its own. In a world
    // without a PhysicsSystem only the transform changes.
    if (auto* sys = world().Get<PhysicsSystem>()) sys->TeleportFromTransform(*this);
}

void Rigidbody::SetRotation(const Quaternion& q) {
    if (!physics::Finite(q)) {
        world().log().Errorf("{}: Rigidbody.rotation: not finite; ignored", gameObject().name);
        return;
    }
    transform().SetRotation(q);
    if (auto* sys = world().Get<PhysicsSystem>()) sys->TeleportFromTransform(*this);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!CheckVector("AddForce", force)) return;
    if (auto* b = SimBody()) b->AddForce(force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!CheckVector("AddTorque", torque)) return;
    if (auto* b = SimBody()) b->AddTorque(torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    // One bad vector of the two drops the call; both are reported under the same name.
    if (!CheckVector("AddForceAtPosition", force) || !CheckVector("AddForceAtPosition", worldPoint)) return;
    if (auto* b = SimBody()) b->AddForceAtPosition(force, worldPoint, mode);
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    // Turns the local vector into world space: with a 90 degree turn about y, (0, 0, 1) is applied
    // as (1, 0, 0). A non-finite input stays non-finite through the rotation, so AddForce rejects
    // it and logs it under its own name.
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}

Vector3 Rigidbody::inertiaTensor() const {
    auto* b = SimBody();
    if (b) return b->inertiaTensor();
    // Zero can only mean that no override is set, since SetInertiaTensor refuses components that
    // are not positive.
    return mHaveInertia ? mInertia : Vector3(0);
}

void Rigidbody::SetInertiaTensor(const Vector3& diag) {
    // The Finite test is needed besides the comparisons: NaN <= 0 is false, so NaN would pass
    // them.
    if (!Finite(diag) || diag.x <= 0 || diag.y <= 0 || diag.z <= 0) {
        world().log().Errorf("{}: Rigidbody.inertiaTensor: ({}, {}, {}) must be positive; ignored",
                             gameObject().name, diag.x, diag.y, diag.z);
        return;
    }
    // Repeating the current override costs nothing. After a reset the flag is false, so the same
    // value is applied again.
    if (mHaveInertia && mInertia == diag) return;
    mHaveInertia = true;
    mInertia = diag;
    if (auto* b = SimBody()) b->SetInertiaTensor(diag);
}

void Rigidbody::ResetInertiaTensor() {
    mHaveInertia = false;
    if (auto* b = SimBody()) b->ResetInertiaTensor();
}

Vector3 Rigidbody::centerOfMass() const {
    auto* b = SimBody();
    return b ? b->centerOfMass() : Vector3(0);
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    if (!CheckVector("centerOfMass", local)) return;
    if (auto* b = SimBody()) b->SetCenterOfMass(local);
}

void Rigidbody::ResetCenterOfMass() {
    if (auto* b = SimBody()) b->ResetCenterOfMass();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    auto* b = SimBody();
    return b ? b->worldCenterOfMass() : transform().position();
}

void Rigidbody::Sleep() {
    if (auto* b = SimBody()) b->Sleep();
}

void Rigidbody::WakeUp() {
    if (auto* b = SimBody()) b->WakeUp();
}

bool Rigidbody::IsSleeping() const {
    auto* b = SimBody();
    return b && b->IsSleeping();
}

// Does nothing without a body, so bad fields are neither reported nor repaired until there is one.
// Validation comes first, so the body only receives checked values.
void Rigidbody::ApplyFields() {
    auto* b = SimBody();
    if (!b) return;
    Log& log = world().log();
    // Writes the last good value back into the public field, which is why a bad value is logged
    // once and not on every call. With drag at 0.5, setting it to -1 logs an error and leaves 0.5
    // again.
    auto check = [&](float& field, float& good, const char* name, float lo) {
        if (std::isfinite(field) && field >= lo && !(lo > 0 && field == 0)) {
            good = field;
            return;
        }
        log.Errorf("{}: Rigidbody field '{}': {} is not valid; keeping {}", gameObject().name, name, field,
                   good);
        field = good;
    };
    // Kept apart from `check`, whose lower bound of 0 is inclusive, because a mass of 0 must be
    // refused.
    if (!(std::isfinite(mass) && mass > 0)) {
        log.Errorf("{}: Rigidbody field 'mass': {} must be positive; keeping {}", gameObject().name, mass,
                   mGoodMass);
        mass = mGoodMass;
    }
    mGoodMass = mass;
    check(drag, mGoodDrag, "drag", 0);
    check(angularDrag, mGoodAngularDrag, "angularDrag", 0);
    check(maxAngularVelocity, mGoodMaxAngular, "maxAngularVelocity", 0);
    check(sleepVelocity, mGoodSleepV, "sleepVelocity", 0);
    check(sleepAngularVelocity, mGoodSleepW, "sleepAngularVelocity", 0);
    if (int(collisionDetectionMode) != 0 && int(collisionDetectionMode) != 1) {
        log.Errorf("{}: Rigidbody field 'collisionDetectionMode': {} is not a mode; keeping {}",
                   gameObject().name, int(collisionDetectionMode), int(mGoodCcd));
        collisionDetectionMode = mGoodCcd;
    }
    mGoodCcd = collisionDetectionMode;

    // Values behind setters are passed on only when they differ from the body's, while the plain
    // fields are simply overwritten.
    if (b->mass() != mass) b->SetMass(mass);
    b->drag = drag;
    b->angularDrag = angularDrag;
    b->useGravity = useGravity;
    b->maxAngularVelocity = maxAngularVelocity;
    if (b->sleepLinear() != sleepVelocity || b->sleepAngular() != sleepAngularVelocity)
        b->SetSleepThresholds(sleepVelocity, sleepAngularVelocity);
    if (b->collisionDetection() != collisionDetectionMode) b->SetCollisionDetection(collisionDetectionMode);
}

// The strings are the names reflection knows these members by, and ApplyFields repeats several in
// its errors, so a rename has to cover both.
void Rigidbody::Reflect(TypeInfo<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass);
    t.Field("drag", &Rigidbody::drag);
    t.Field("angularDrag", &Rigidbody::angularDrag);
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
    t.Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
    t.Field("sleepVelocity", &Rigidbody::sleepVelocity);
    t.Field("sleepAngularVelocity", &Rigidbody::sleepAngularVelocity);
    t.Method("WakeUp", &Rigidbody::WakeUp);
    t.Method("Sleep", &Rigidbody::Sleep);
}

}  // namespace engine

using engine::Rigidbody;
ENGINE_REGISTER_COMPONENT(Rigidbody);
