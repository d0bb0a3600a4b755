#pragma once
// VolumeController: the horizontal volume slider of the option screens. It shows the current
// music or effect volume with a level bar and a knob and sets the volume from where the player
// touches it. The slider does not save; the option screens save when they close.
//
// It follows the down and auto-fire events of the GUI button on its object (a button elsewhere may
// also call ButtonDownController and ButtonAutoFireController by name).
#include "engine/core/world.h"
#include "engine/gui/button.h"

namespace game {

enum class VolumeType { BGM = 0, SE = 1 };

class VolumeController final : public engine::Behaviour {
  public:
    VolumeType volumeType = VolumeType::BGM;
    float minPosX = -200.0f;  // slider ends, GUI units from the screen centre, before scaling
    float maxPosX = 200.0f;
    float maxBarScale = 25.0f;                  // horizontal scale of the bar at full volume, before scaling
    engine::Ref<engine::GameObject> barSprite;  // its sprite's horizontal scale shows the level
    engine::Ref<engine::GameObject> cursorSprite;  // moved along x
    float mResolutionScale = 1.0f;

    float MinPosX() const { return minPosX * mResolutionScale; }
    float MaxPosX() const { return maxPosX * mResolutionScale; }
    float MaxBarScale() const { return maxBarScale * mResolutionScale; }

    void Start() override;
    // Shows v (0..1) and makes it the volume.
    void SetVolume(float volume);
    // From a touch x in screen pixels from the left edge: past either end gives exactly 0 or 1.
    void SetVolumeFromPosition(float posX);
    // The game manager's stored volume and the sound manager's playing volume.
    void SetTargetVolume(float volume);
    void Nudge(float step);  // by the keys: the volume moves by step, on tenths
    void ButtonDownController(engine::GameObject* source);
    void ButtonAutoFireController(engine::GameObject* source);
    void ButtonDownController(engine::Button& source) { ButtonDownController(&source.gameObject()); }
    void ButtonAutoFireController(engine::Button& source) { ButtonAutoFireController(&source.gameObject()); }

    static void Reflect(engine::TypeInfo<VolumeController>& t);

  private:
    void Show(float volume);
};

}  // namespace game

ENGINE_ENUM_NAMES(game::VolumeType, "BGM", "SE");
