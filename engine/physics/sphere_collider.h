#pragma once
// A sphere: the only shape that rolls true, and the one continuous detection suits best.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
  public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;  // scales with the largest axis of the object's scale
    bool Describe(physics::ShapeDesc& out, std::string& why) const override;
    bool StillDescribes(const physics::ShapeDesc& described) const override;
    static void Reflect(TypeInfo<SphereCollider>& t);
};

}  // namespace engine
