#pragma once
// Collide-and-slide for an upright capsule: an up pass (step offset), a sliding side pass and a
// down pass, against every solid object whose layer meets `layer` except `self`. Slopes steeper
// than the limit act as walls. Moves nothing itself; returns where the capsule ends.
#include "engine/physics/physics_world.h"

namespace engine::physics {

struct CapsuleMoveResult {
    Vector3 position{0, 0, 0};  // capsule centre
    bool below = false;         // stood on something walkable during the move
    bool sides = false;
    bool above = false;
};

struct CapsuleParams {
    float radius = 0.5f;
    float height = 2.0f;  // tip to tip
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;  // degrees
    int layer = 0;
    BodyId self = 0;
};

CapsuleMoveResult MoveCapsule(PhysicsWorld& world, const CapsuleParams& params, const Vector3& start,
                              const Vector3& delta);

}  // namespace engine::physics
