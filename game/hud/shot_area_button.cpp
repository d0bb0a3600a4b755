/*
 * Gives callers the scene references of the throw pad and two measures, the GUI camera's local
 * position and half the touch box, each zero when its source is not set.
 */
#include "game/hud/shot_area_button.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

void ShotAreaButton::Reflect(engine::TypeInfo<ShotAreaButton>& t) {
    t.Field("shotAreaButton", &ShotAreaButton::shotAreaButton);
    t.Field("cursorSprite", &ShotAreaButton::cursorSprite);
    t.Field("guiCamera", &ShotAreaButton::guiCamera);
}

engine::Vector3 ShotAreaButton::GuiCameraPos() const {
    return guiCamera ? guiCamera->transform().localPosition() : engine::Vector3(0, 0, 0);
}

engine::Vector2 ShotAreaButton::HalfSize() const {
    engine::GuiBounds b;
    // A button that reports no hit bounds also gives zero, so check before dividing.
    if (!shotAreaButton || !shotAreaButton->GetHitBounds(b)) return {0, 0};
    return {b.size.x * 0.5f, b.size.y * 0.5f};
}

ENGINE_REGISTER_COMPONENT(ShotAreaButton);

}  // namespace game
