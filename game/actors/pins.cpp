#include "game/actors/pins.h"

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "game/actors/actor_hub.h"

namespace game {

void Pins::Awake() {
    mBox = engine::Ref<engine::BoxCollider>(GetComponent<engine::BoxCollider>());
    EnabledBoxCollider(isZoomCamera);
}

void Pins::OnTriggerEnter(engine::Collider& other) {
    // Only the set's own box: the pins' push triggers are on the pins' objects.
    if (!mBoxEnabled || !other.gameObject().CompareTag("Ball")) return;
    hub::RegisterPinZoomCamera(world(), pinZoomCamera.get());
    hub::SetActivePinZoomCamera(world(), true);
}

void Pins::EnabledBoxCollider(bool enabled) {
    if (!mBox) return;  // a set without a box: nothing to switch
    mBoxEnabled = enabled;
    mBox->SetEnabled(enabled);
}

void Pins::Reflect(engine::TypeInfo<Pins>& t) {
    t.Field("pinZoomCamera", &Pins::pinZoomCamera);
    t.Field("isZoomCamera", &Pins::isZoomCamera);
    t.Field("lookDownCameraOrder", &Pins::lookDownCameraOrder);
    t.Method("EnabledBoxCollider", &Pins::EnabledBoxCollider);
}

}  // namespace game

using game::Pins;
ENGINE_REGISTER_COMPONENT(Pins);
