#include "engine/physics/box_collider.h"

namespace engine {

bool BoxCollider::Describe(physics::ShapeDesc& out, std::string&) const {
    out.type = physics::ShapeType::Box;
    out.center = center;
    out.size = size;
    return true;
}

void BoxCollider::Reflect(TypeInfo<BoxCollider>& t) {
    t.Inherit<Collider>();
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
}

}  // namespace engine

using engine::BoxCollider;
ENGINE_REGISTER_COMPONENT(BoxCollider);
