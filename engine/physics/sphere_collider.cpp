#include "engine/physics/sphere_collider.h"

namespace engine {

bool SphereCollider::Describe(physics::ShapeDesc& out, std::string&) const {
    out.type = physics::ShapeType::Sphere;
    out.center = center;
    out.radius = radius;
    return true;
}

// Describe sets only these (and the kind) over a default description, and never refuses.
bool SphereCollider::StillDescribes(const physics::ShapeDesc& described) const {
    return described.center == center && described.radius == radius;
}

void SphereCollider::Reflect(TypeInfo<SphereCollider>& t) {
    t.Inherit<Collider>();
    t.Field("center", &SphereCollider::center);
    t.Field("radius", &SphereCollider::radius);
}

}  // namespace engine

using engine::SphereCollider;
ENGINE_REGISTER_COMPONENT(SphereCollider);
