#pragma once
// A capsule along one local axis.
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
  public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2.0f;  // tip to tip; below 2 x radius it is a sphere
    int direction = 1;    // axis: 0 x, 1 y, 2 z
    bool Describe(physics::ShapeDesc& out, std::string& why) const override;
    bool StillDescribes(const physics::ShapeDesc& described) const override;
    static void Reflect(TypeInfo<CapsuleCollider>& t);
};

}  // namespace engine
