#pragma once
// SwitchPlatform: shows the variant of an element made for this platform and hides the other,
// before the first frame. iOS shows iPhoneObj; Android and the desktop (which stands in for
// Android) show androidObj.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

class SwitchPlatform final : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> iPhoneObj;
    engine::Ref<engine::GameObject> androidObj;

    void Start() override;
    static void Reflect(engine::TypeInfo<SwitchPlatform>& t);
};

}  // namespace game
