#pragma once
// A box, centred on `center`, axis-aligned in its object's frame.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
  public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};  // full extents, metres before scale
    bool Describe(physics::ShapeDesc& out, std::string& why) const override;
    bool StillDescribes(const physics::ShapeDesc& described) const override;
    static void Reflect(TypeInfo<BoxCollider>& t);
};

}  // namespace engine
