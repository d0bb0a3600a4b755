#pragma once
// Plain types shared by the physics world and the physics components. Units: metres, kilograms,
// seconds, radians for angular velocities; positions and directions in world space unless a
// name says local.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace engine {

// How AddForce/AddTorque values act on a body (mass m, fixed step dt):
//   Force: a force over the next step, dv = F*dt/m     Acceleration: dv = a*dt (mass ignored)
//   Impulse: at once, dv = J/m                          VelocityChange: at once, dv = value
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Friction and bounce combine of two materials; of two different modes the later one in this
// list wins (Average < Minimum < Multiply < Maximum), as classic engines rule.
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

// Whether ray casts report trigger colliders. UseGlobal reads the project's queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// Discrete by default; Continuous sweeps a small fast convex body so it cannot pass through thin
// geometry (costs only while the body moves more than its own size per step).
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1 };

namespace physics {

// Stable ids, never reused in one world; 0 means none.
using BodyId = uint32_t;
using ColliderId = uint32_t;

enum class BodyKind { Static, Kinematic, Dynamic };
enum class ShapeType { Box, Sphere, Capsule, Cylinder, ConvexMesh, TriangleMesh };

struct MaterialValues {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;  // Bullet has one coefficient; see docs/physics.md
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
    float rollingFriction = 0.0f;  // m: resisting torque = this * normal force; combined like friction
};

// Friction or bounce of a contact between two materials.
float CombineFriction(const MaterialValues& a, const MaterialValues& b);
float CombineBounce(const MaterialValues& a, const MaterialValues& b);
float CombineRollingFriction(const MaterialValues& a, const MaterialValues& b);

struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;  // three per triangle; front faces wind clockwise as seen
};

// One collider's shape in its body's frame, sizes already multiplied by the object's scale.
struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    Vector3 center{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 size{1, 1, 1};  // box: full extents
    float radius = 0.5f;    // sphere, capsule, cylinder
    float height = 2.0f;    // capsule: tip to tip; cylinder: full height
    int direction = 1;      // capsule and cylinder axis: 0 x, 1 y, 2 z
    Vector3 meshScale{1, 1, 1};
    std::shared_ptr<const MeshData> mesh;  // convex and triangle meshes
    bool isTrigger = false;
    MaterialValues material;
};

// The fields a collider's Describe fills (its output before scale and pose).
inline bool SameDescribed(const ShapeDesc& a, const ShapeDesc& b) {
    return a.type == b.type && a.center == b.center && a.rotation == b.rotation && a.size == b.size &&
           a.radius == b.radius && a.height == b.height && a.direction == b.direction && a.mesh == b.mesh;
}

struct RaycastHitData {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    ColliderId collider = 0;
    BodyId body = 0;
};

struct ContactPointData {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // points from the second collider of the event towards the first
    float separation = 0;     // negative when penetrating
};

enum class PairEventType { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

// One change of a touching pair, produced after a step (or at once when a collider leaves).
// `a` < `b` by id; contact points and relativeVelocity (velocity of b's body minus a's at the
// contact, before the solver ran) are filled for CollisionEnter.
struct PairEvent {
    PairEventType type = PairEventType::TriggerEnter;
    ColliderId a = 0;
    ColliderId b = 0;
    Vector3 relativeVelocity{0, 0, 0};
    std::vector<ContactPointData> points;
};

}  // namespace physics
}  // namespace engine

ENGINE_ENUM_NAMES(engine::ForceMode, "Force", "Impulse", "VelocityChange", "3", "4", "Acceleration");
ENGINE_ENUM_NAMES(engine::PhysicMaterialCombine, "Average", "Minimum", "Multiply", "Maximum");
ENGINE_ENUM_NAMES(engine::QueryTriggerInteraction, "UseGlobal", "Ignore", "Collide");
ENGINE_ENUM_NAMES(engine::CollisionDetectionMode, "Discrete", "Continuous");
