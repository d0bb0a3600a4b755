/*
 * Fills a ShapeDesc for a cylinder from the component's fields and checks an earlier description
 * against them, so an unchanged shape can be recognised without building a new one.
 */
#include "engine/physics/cylinder_collider.h"

namespace engine {

bool CylinderCollider::Describe(physics::ShapeDesc& out, std::string&) const {
    out.type = physics::ShapeType::Cylinder;
    out.center = center;
    out.radius = radius;
    out.height = height;
    out.direction = direction;
    return true;
}

// Describe sets only these (and the kind) over a default description, and never refuses.
bool CylinderCollider::StillDescribes(const physics::ShapeDesc& described) const {
    // The comparison is exact: any edit, however small, counts as a change, and a NaN radius or
    // height never matches.
    return described.center == center && described.radius == radius && described.height == height &&
           described.direction == direction;
}

void CylinderCollider::Reflect(TypeInfo<CylinderCollider>& t) {
    t.Inherit<Collider>();
    t.Field("center", &CylinderCollider::center);
    t.Field("radius", &CylinderCollider::radius);
    t.Field("height", &CylinderCollider::height);
    t.Field("direction", &CylinderCollider::direction);
}

}  // namespace engine

using engine::CylinderCollider;
ENGINE_REGISTER_COMPONENT(CylinderCollider);
