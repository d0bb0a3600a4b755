#pragma once
// ButtonSoundEvent: click sounds of a GUI button, played by name through the sound manager when
// the button goes down and up. Without a button it removes itself.
#include <string>

#include "engine/gui/button.h"

namespace game {

class ButtonSoundEvent final : public engine::Behaviour {
  public:
    engine::Ref<engine::Button> parent;  // none: the button on this object
    std::string buttonDownSoundName;     // empty: no sound
    std::string buttonUpSoundName;

    void Start() override;
    void ButtonDownSound(engine::Button& source);
    void ButtonUpSound(engine::Button& source);

    static void Reflect(engine::TypeInfo<ButtonSoundEvent>& t);
};

}  // namespace game
