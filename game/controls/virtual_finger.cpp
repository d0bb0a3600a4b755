/*
 * Feeds one finger's touches into the engine's input, and finds the throw pad's knob and half size
 * in pixels, from which callers work out where to touch.
 */
#include "game/controls/virtual_finger.h"

#include "engine/core/world.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_camera.h"
#include "engine/input/input.h"
#include "game/hud/shot_area_button.h"

namespace game {

void VirtualFinger::Touch(engine::World& world, int kind, engine::Vector2 pos) {
    engine::Input& in = world.input();
    if (kind == 0)
        in.TouchDown(0, pos);
    else if (kind == 1)
        in.TouchMove(0, pos);
    else
        in.TouchUp(0, pos);
    // A mouse that already makes touches is left alone, so one stroke does not arrive twice. Moves
    // change only the position, as the button changes on down and up.
    if (!in.mouseMakesTouches) {
        in.SetMousePosition(pos);
        if (kind != 1) in.MouseButton(0, kind == 0);
    }
    down = kind != 2;
    at = pos;
}

bool ThrowPadOnScreen(engine::World& world, engine::Ref<ShotAreaButton>& padRef, engine::Vector2& knob,
                      engine::Vector2& half) {
    if (!padRef) padRef = world.FindObjectOfType<ShotAreaButton>(true);
    auto* pad = padRef.get();
    engine::GameObject* camObj = world.Find("GUICamera");
    auto* cam = camObj ? camObj->GetComponent<engine::GuiCamera>() : nullptr;
    // On these early returns knob and half keep their old values, so callers must test the result
    // before using them.
    if (!pad || !cam || !pad->CursorSprite() || !pad->AreaButton()) return false;
    if (!pad->AreaButton()->gameObject().activeInHierarchy()) return false;
    knob = cam->GuiToScreen(pad->CursorSprite()->position());
    half = pad->HalfSize() * cam->PixelScale();
    return half.x > 0 && half.y > 0;
}

}  // namespace game
