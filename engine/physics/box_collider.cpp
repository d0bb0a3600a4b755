#include "engine/physics/box_collider.h"

namespace engine {

bool BoxCollider::Describe(physics::ShapeDesc& out, std::string&) const {
    out.type = physics::ShapeType::Box;
    out.center = center;
    out.size = size;
    return true;
}

// Describe sets only these (and the kind) over a default description, and never refuses.
bool BoxCollider::StillDescribes(const physics::ShapeDesc& described) const {
    return described.center == center && described.size == size;
}

void BoxCollider::Reflect(TypeInfo<BoxCollider>& t) {
    t.Inherit<Collider>();
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
}

}  // namespace engine

using engine::BoxCollider;
ENGINE_REGISTER_COMPONENT(BoxCollider);
