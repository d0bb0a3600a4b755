/*
 * Fills a spot with one pin: picks the template by pinType, instantiates it under the spot's
 * transform and keeps it in pinMain. The placeholder is destroyed last, so a failed load or
 * instantiation leaves it standing.
 */
#include "game/actors/pin_point.h"

#include "engine/core/world.h"
#include "game/actors/pin.h"

namespace game {

void PinPoint::Awake() {
    // A repeated call keeps the existing pin instead of stacking a second one on the spot.
    if (pinMain) return;
    std::string path = std::string(kPinFolder) + (pinType == PinType::Big ? "PinBig" : "Pin");
    world().log().Info("create pin path:" + path);
    auto tpl = world().assets().Load<engine::Template>(path);
    if (!tpl) return;  // the loader named the path
    engine::GameObject* pin =
        world().Instantiate(*tpl, transform().position(), engine::quat::Identity(), &transform());
    if (!pin) return;
    pin->transform().SetLocalPosition(engine::vec::zero);
    pinMain = engine::Ref<engine::GameObject>(pin);
    if (positionPin) {
        world().Destroy(*positionPin);
        positionPin.reset();
    }
}

Pin* PinPoint::GetPin() const {
    return pinMain ? pinMain->GetComponent<Pin>() : nullptr;
}

void PinPoint::Reflect(engine::TypeInfo<PinPoint>& t) {
    t.Field("positionPin", &PinPoint::positionPin);
    t.Field("pinType", &PinPoint::pinType);
}

}  // namespace game

using game::PinPoint;
ENGINE_REGISTER_COMPONENT(PinPoint);
