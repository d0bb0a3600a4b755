#pragma once
// CharacterController: an upright capsule moved only by Move(delta). It slides along what it
// meets, climbs steps up to stepOffset, treats slopes steeper than slopeLimit as walls, and is
// blocked by rigid bodies without pushing them. No gravity of its own: isGrounded reports whether
// the last Move touched walkable ground (a sideways move with a step offset does).
#include "engine/physics/collider.h"

namespace engine {

enum CollisionFlags : int { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

class CharacterController final : public Collider {
  public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2.0f;
    float slopeLimit = 45.0f;  // degrees
    float stepOffset = 0.3f;   // metres

    // Moves by `delta` (world space, metres); returns the CollisionFlags of the move.
    int Move(const Vector3& delta);
    bool isGrounded() const { return mGrounded; }
    int collisionFlags() const { return mFlags; }
    Vector3 velocity() const { return mVelocity; }

    bool Describe(physics::ShapeDesc& out, std::string& why) const override;
    static void Reflect(TypeInfo<CharacterController>& t);

  private:
    bool mGrounded = false;
    int mFlags = 0;
    Vector3 mVelocity{0, 0, 0};
};

}  // namespace engine
