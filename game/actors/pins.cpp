#include "game/actors/pins.h"

#include "engine/core/world.h"
#include "game/actors/actor_hub.h"

namespace game {

void Pins::Awake() { EnabledBoxCollider(isZoomCamera); }

void Pins::OnTriggerEnter(engine::Collider& other) {
    (void)other;
}

void Pins::EnabledBoxCollider(bool enabled) { mBoxEnabled = enabled; }

void Pins::Reflect(engine::TypeInfo<Pins>& t) {
    t.Field("pinZoomCamera", &Pins::pinZoomCamera);
    t.Field("isZoomCamera", &Pins::isZoomCamera);
    t.Field("lookDownCameraOrder", &Pins::lookDownCameraOrder);
    t.Method("EnabledBoxCollider", &Pins::EnabledBoxCollider);
}

}  // namespace game

using game::Pins;
ENGINE_REGISTER_COMPONENT(Pins);
