#pragma once
// Rigidbody: puts its object (and the colliders on it and its children) under physics.
// Designer fields are read before every fixed step, so code may set them directly; a bad value
// (mass <= 0, NaN...) is reported once with the object's name and the last valid one is kept.
// Forces act at the next fixed step (0.02 s):
//   Force: dv = F*dt/m, Acceleration: dv = a*dt, Impulse: dv = J/m, VelocityChange: dv = v.
// Drag is classic: v *= max(0, 1 - drag*dt) each step. The angular speed is clamped to
// maxAngularVelocity (rad/s, default 7) each step, before contacts are solved.
// A kinematic body follows its transform (and so its parent's) and pushes what it meets.
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"

namespace engine {

class PhysicsSystem;

class Rigidbody final : public Component {
  public:
    float mass = 1.0f;          // kg, > 0
    float drag = 0.0f;          // 1/s, >= 0
    float angularDrag = 0.05f;  // 1/s, >= 0
    bool useGravity = true;
    bool isKinematic = false;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Continuous;
    float maxAngularVelocity = 7.0f;     // rad/s
    float sleepVelocity = 0.14f;         // m/s: below this (and the angular one) for 0.4 s it sleeps
    float sleepAngularVelocity = 0.14f;  // rad/s

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    // World pose of the body; setting it moves the body and its transform at once.
    Vector3 position() const;
    Quaternion rotation() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);

    // Diagonal inertia (kg m^2) in the body's principal frame; automatic from the colliders until
    // set, and kept when set (setting it every frame is cheap when the value does not change).
    Vector3 inertiaTensor() const;
    void SetInertiaTensor(const Vector3& diag);
    void ResetInertiaTensor();
    Vector3 centerOfMass() const;  // local; automatic until set
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool InSimulation() const { return mBodyId != 0; }
    physics::BodyId bodyId() const { return mBodyId; }

    static void Reflect(TypeInfo<Rigidbody>& t);

  private:
    friend class PhysicsSystem;
    physics::Body* SimBody() const;
    bool CheckVector(const char* what, const Vector3& v) const;
    void ApplyFields();

    physics::BodyId mBodyId = 0;
    physics::Body* mSim = nullptr;  // the body of mBodyId, set and cleared with it by the system
    uint64_t mSeenVersion = 0;
    // Transform versions the last step's write-back added: its colliders did not move relative
    // to it by that. Zero once the colliders were synced.
    uint64_t mStepMoveVersions = 0;
    bool mAppliedKinematic = false;
    // Last values given to the body: a bad designer value falls back to these.
    float mGoodMass = 1.0f, mGoodDrag = 0.0f, mGoodAngularDrag = 0.05f, mGoodMaxAngular = 7.0f;
    float mGoodSleepV = 0.14f, mGoodSleepW = 0.14f;
    CollisionDetectionMode mGoodCcd = CollisionDetectionMode::Continuous;
    bool mHaveInertia = false;
    Vector3 mInertia{0, 0, 0};
};

}  // namespace engine
