/*
 * Describes a capsule to the physics code as a ShapeDesc built from its public fields, and
 * compares those fields with an earlier description to tell whether the shape changed.
 */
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

// Describe sets only these (and the kind) over a default description, and never refuses.
bool CapsuleCollider::StillDescribes(const physics::ShapeDesc& described) const {
    // A field added to Describe has to be compared here too, or edits to it would go unnoticed.
    return described.center == center && described.radius == radius && described.height == height &&
           described.direction == direction;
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
