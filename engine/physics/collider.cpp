/*
 * Adds a collider to the world's PhysicsSystem when enabled, removes it when disabled, and offers
 * a general test for whether its shape changed.
 */
#include "engine/physics/collider.h"

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace engine {

void Collider::OnEnable() {
    if (auto* p = world().Get<PhysicsSystem>()) p->Register(*this);
}

void Collider::OnDisable() {
    if (auto* p = world().Get<PhysicsSystem>()) p->Unregister(*this);
}

bool Collider::StillDescribes(const physics::ShapeDesc& described) const {
    std::string why;
    physics::ShapeDesc local;
    // Any text in why counts as a change, even when Describe returns true.
    return Describe(local, why) && why.empty() && physics::SameDescribed(local, described);
}

void Collider::Reflect(TypeInfo<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("material", &Collider::material);
}

}  // namespace engine
