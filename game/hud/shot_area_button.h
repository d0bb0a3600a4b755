#pragma once
// ShotAreaButton: the throw pad of the stage HUD. A touch area (a button) with a knob sprite the
// player drags; the player character subscribes to the area's press and moves the knob itself.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/gui/button.h"

namespace engine {
class GuiCamera;
}

namespace game {

class ShotAreaButton final : public engine::Behaviour {
  public:
    // Designer fields.
    engine::Ref<engine::Button> shotAreaButton;   // the touch area
    engine::Ref<engine::Transform> cursorSprite;  // the knob, a sibling of the area
    engine::Ref<engine::GameObject> guiCamera;    // the GUI camera's object

    static void Reflect(engine::TypeInfo<ShotAreaButton>& t);

    engine::Button* AreaButton() const { return shotAreaButton.get(); }
    engine::Transform* CursorSprite() const { return cursorSprite.get(); }
    // The GUI camera's local position (zero without a camera).
    engine::Vector3 GuiCameraPos() const;
    // Half the width and height of the area's touch box in GUI units (zero without a button).
    engine::Vector2 HalfSize() const;
};

}  // namespace game
