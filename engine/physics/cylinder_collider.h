#pragma once
// A cylinder along one local axis (Bullet's own; classic engines lack it).
#include "engine/physics/collider.h"

namespace engine {

class CylinderCollider final : public Collider {
  public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // axis: 0 x, 1 y, 2 z
    bool Describe(physics::ShapeDesc& out, std::string& why) const override;
    bool StillDescribes(const physics::ShapeDesc& described) const override;
    static void Reflect(TypeInfo<CylinderCollider>& t);
};

}  // namespace engine
