#include "engine/physics/capsule_collider.h"

namespace engine {

bool CapsuleCollider::Describe(physics::ShapeDesc& out, std::string&) const {
    out.type = physics::ShapeType::Capsule;
    out.center = center;
    out.radius = radius;
    out.height = height;
    out.direction = direction;
    return true;
}

void CapsuleCollider::Reflect(TypeInfo<CapsuleCollider>& t) {
    t.Inherit<Collider>();
    t.Field("center", &CapsuleCollider::center);
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
    t.Field("direction", &CapsuleCollider::direction);
}

}  // namespace engine

using engine::CapsuleCollider;
ENGINE_REGISTER_COMPONENT(CapsuleCollider);
