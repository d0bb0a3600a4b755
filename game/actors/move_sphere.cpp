#include "game/actors/move_sphere.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace game {

void MoveSphere::Reflect(engine::TypeInfo<MoveSphere>& t) {
    t.Field("childPins", &MoveSphere::childPins);
    t.Field("parent", &MoveSphere::parent);
}

namespace {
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
    for (auto& set : childPins)
        if (set) FreeBodies(set->transform());
    world().log().Info("PinsKinematic : false");
    if (parent) world().SendMessage(parent->gameObject(), "Pause");
}

ENGINE_REGISTER_COMPONENT(MoveSphere);

}  // namespace game
