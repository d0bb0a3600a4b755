/*
 * Sets the active state of two alternative objects once, in Start, from a single platform test.
 */
#include "game/ui/switch_platform.h"

#include "engine/core/world.h"

namespace game {

void SwitchPlatform::Start() {
    const bool ios = world().platform().kind == engine::PlatformKind::IOS;
    // Both calls use the same flag, so the two objects get opposite states. Either reference may
    // be left unset.
    if (iPhoneObj) iPhoneObj->SetActive(ios);
    if (androidObj) androidObj->SetActive(!ios);
}

void SwitchPlatform::Reflect(engine::TypeInfo<SwitchPlatform>& t) {
    t.Field("iPhoneObj", &SwitchPlatform::iPhoneObj);
    t.Field("androidObj", &SwitchPlatform::androidObj);
}

}  // namespace game

using game::SwitchPlatform;
ENGINE_REGISTER_COMPONENT(SwitchPlatform);
