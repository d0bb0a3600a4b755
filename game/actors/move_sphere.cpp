/*
 * When something tagged Ball enters the trigger, turns the listed pin sets from carried into
 * simulated bodies, then sends Pause to the parent object. Sets with a Pins component go to the
 * PinManager in one batch; the others are walked directly.
 */
#include "game/actors/move_sphere.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/pin_manager.h"
#include "game/actors/pins.h"

namespace game {

void MoveSphere::Reflect(engine::TypeInfo<MoveSphere>& t) {
    t.Field("childPins", &MoveSphere::childPins);
    t.Field("parent", &MoveSphere::parent);
}

namespace {
// Walks the whole subtree, parent before children, so bodies at any depth are freed. An object
// without a body is passed over, but its children are still visited.
void FreeBodies(engine::Transform& t) {
    if (auto* rb = t.gameObject().GetComponent<engine::Rigidbody>()) {
        rb->isKinematic = false;
        rb->WakeUp();
    }
    for (auto* c : t.children()) FreeBodies(*c);
}
}  // namespace

void MoveSphere::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Ball")) return;
    // The pin manager frees its own pins; sets it does not know (or a course without one) have
    // their bodies freed here.
    auto* manager = world().FindObjectOfType<PinManager>();
    std::vector<Pins*> sets;
    for (auto& set : childPins) {
        if (!set) continue;
        if (auto* p = set->GetComponent<Pins>(); p && manager)
            sets.push_back(p);
        else
            FreeBodies(set->transform());
    }
    if (manager && !sets.empty()) manager->SetKinematicPins(sets, false);
    world().log().Info("PinsKinematic : false");
    if (parent) world().SendMessage(parent->gameObject(), "Pause");
}

ENGINE_REGISTER_COMPONENT(MoveSphere);

}  // namespace game
