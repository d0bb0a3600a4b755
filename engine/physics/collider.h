#pragma once
// Collider: the base of every collision shape on an object. With a Rigidbody on the object or an
// ancestor it joins that body's compound shape; otherwise it is static and follows its
// transform when that moves (a tweened island). Sizes are in the object's local units and scale
// with it. A Behaviour so that data and code can switch it on and off (`enabled`).
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/physic_material.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Rigidbody;
class PhysicsSystem;

class Collider : public Behaviour {
  public:
    bool isTrigger = false;
    std::shared_ptr<PhysicMaterial> material;  // none: friction 0.6, bounciness 0, average

    // The body this collider moves with (null when static or not in the simulation).
    Rigidbody* attachedRigidbody() const { return mAttached; }
    bool InSimulation() const { return mColliderId != 0; }
    physics::ColliderId colliderId() const { return mColliderId; }

    // The shape in this object's frame, unscaled. False with `why` naming the bad field.
    virtual bool Describe(physics::ShapeDesc& out, std::string& why) const = 0;
    // Whether Describe would give `described` (an earlier output of its own) again, without a
    // complaint: asked of every collider at every step, so the primitives answer from their fields.
    virtual bool StillDescribes(const physics::ShapeDesc& described) const;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeInfo<Collider>& t);

  protected:
    Collider() = default;

  private:
    friend class PhysicsSystem;
    bool mRegistered = false;
    uint64_t mRegisteredOrder = 0;  // when it was registered: the order of the system's list
    bool mIsController = false;  // a CharacterController: its own upright kinematic body  // wanted in the
                                 // simulation (built once its fields are valid)
    physics::ColliderId mColliderId = 0;
    physics::BodyId mBodyId = 0;
    bool mOwnsBody = false;  // a static body of its own
    Rigidbody* mAttached = nullptr;
    uint64_t mSeenVersion = 0;
    Vector3 mRelPosition{0, 0, 0};  // pose in the body's frame, from the local transforms
    Quaternion mRelRotation{1, 0, 0, 0};
    Vector3 mScale{1, 1, 1};
    physics::ShapeDesc mApplied;  // last shape given to the world, in the body's frame
    // The fields behind mApplied: while they and the transform stay, the step skips the shape.
    physics::ShapeDesc mDescribed;
    bool mDescribedTrigger = false;
    const PhysicMaterial* mDescribedMaterial = nullptr;
    physics::MaterialValues mDescribedValues;
    bool mHaveDescribed = false;
    int mLayerSeen = -1;     // of the static body it owns
    uint64_t mHearingEpoch = 0;  // when mHeard was found
    uint8_t mHeard = 0;          // the callbacks somebody on its objects has (MissingHook bits)
    std::string mLastError;  // reported once until it changes
};

}  // namespace engine
