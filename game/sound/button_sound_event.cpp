/*
 * Plays one sound when a button is pressed and another when it is released. Start settles which
 * button to listen to and subscribes both handlers, which pass their sound name to the
 * SoundManager.
 */
#include "game/sound/button_sound_event.h"

#include "engine/core/world.h"
#include "game/sound/sound_manager.h"

namespace game {

void ButtonSoundEvent::Start() {
    // A button set in the parent field wins; otherwise the one on this object is used.
    if (!parent) parent = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    engine::Button* button = parent.get();
    // With no button there is nothing to subscribe to, so the component removes itself.
    if (!button) {
        world().Destroy(*this);
        return;
    }
    button->OnDown.Subscribe([this](engine::Button& b) { ButtonDownSound(b); }, this);
    button->OnUp.Subscribe([this](engine::Button& b) { ButtonUpSound(b); }, this);
}

void ButtonSoundEvent::ButtonDownSound(engine::Button&) {
    // An empty name means a silent press, and so does a world without a SoundManager.
    if (buttonDownSoundName.empty()) return;
    if (SoundManager* sm = SoundManager::Instance(world())) sm->PlaySE(buttonDownSoundName);
}

void ButtonSoundEvent::ButtonUpSound(engine::Button&) {
    if (buttonUpSoundName.empty()) return;
    if (SoundManager* sm = SoundManager::Instance(world())) sm->PlaySE(buttonUpSoundName);
}

void ButtonSoundEvent::Reflect(engine::TypeInfo<ButtonSoundEvent>& t) {
    t.Field("parent", &ButtonSoundEvent::parent);
    t.Field("buttonDownSoundName", &ButtonSoundEvent::buttonDownSoundName);
    t.Field("buttonUpSoundName", &ButtonSoundEvent::buttonUpSoundName);
}

}  // namespace game

using game::ButtonSoundEvent;
ENGINE_REGISTER_COMPONENT(ButtonSoundEvent);
