/*
 * Fits a rectangle element to the view scale in three steps on its transform: move, resize, then
 * shift sideways to hold an edge. The order matters, because the last step starts from the
 * position and the scale that the first two have written. The view scale and the move are static,
 * so another scaler can run them without the resize.
 */
#include "game/ui/auto_scale_canvas_gui.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/gui/gui_camera.h"
#include "engine/gui/gui_rect.h"
#include "game/ui/utility.h"

namespace game {

engine::Vector2 AutoScaleCanvasGui::ViewScale(engine::World& world,
                                              const engine::Ref<engine::GameObject>& viewCamera) {
    // A reference that is unset, or an object without a GuiCamera, falls through to the general
    // resolution scale.
    if (viewCamera)
        if (auto* cam = viewCamera->GetComponent<engine::GuiCamera>()) return cam->LayoutScale();
    return Utility::GetResolutionScale(world);
}

void AutoScaleCanvasGui::ScalePosition(engine::Transform& t, PositionScalingMode mode, engine::Vector2 r,
                                       bool mode3D) {
    // Reading and writing must use the same space; mixing them would apply a parent's offset twice
    // or drop it.
    const bool global = mode == PositionScalingMode::Global;
    engine::Vector3 p = global ? t.position() : t.localPosition();
    p = {p.x * r.x, p.y * r.y, p.z * (mode3D ? r.x : 1.125f)};
    if (global)
        t.SetPosition(p);
    else
        t.SetLocalPosition(p);
}

void AutoScaleCanvasGui::Awake() {
    const engine::Vector2 r = ViewScale(world(), viewCamera);
    const float lo = std::min(r.x, r.y), hi = std::max(r.x, r.y);
    const auto* rect = GetComponent<engine::GuiRect>();
    const float w = rect ? rect->size.x * 0.5f : 0.0f;
    const bool mode3D = scalingMode == CanvasScalingMode::UseMin3D || scalingMode == CanvasScalingMode::UseMax3D;
    engine::Transform& t = transform();
    ScalePosition(t, positionScalingMode, r, mode3D);

    engine::Vector3 f(1.0f);  // every mode sets it; an enum value from outside the list leaves the size
    switch (scalingMode) {
        case CanvasScalingMode::UseMin: f = {lo, lo, 1.125f}; break;
        case CanvasScalingMode::UseMax: f = {hi, hi, 1.333333f}; break;
        case CanvasScalingMode::UseMin3D: f = {lo, lo, lo}; break;
        case CanvasScalingMode::UseMax3D: f = {hi, hi, hi}; break;
        case CanvasScalingMode::UseIndividual: f = {r.x, r.y, 1.333333f}; break;
    }
    const engine::Vector3 scale = t.localScale() * f;
    t.SetLocalScale(scale);

    // The element grew around its centre; keep the chosen edge in place.
    const float shift = w * scale.x - r.x * w;
    // For width 100, a starting scale of 1, r = (2, 1.5) and UseMin, shift is 50 * 1.5 - 2 * 50 =
    // -25. Left moves the centre by -25, so the left edge lies 100 from the stretched position
    // instead of 75, just as at full x stretch. Without a GuiRect, w and so shift are 0.
    if (scalingCenter == CanvasScalingCenter::Center || shift == 0) return;
    const bool global = positionScalingMode == PositionScalingMode::Global;
    engine::Vector3 p = global ? t.position() : t.localPosition();
    p.x += scalingCenter == CanvasScalingCenter::Left ? shift : -shift;
    if (global)
        t.SetPosition(p);
    else
        t.SetLocalPosition(p);
}

void AutoScaleCanvasGui::Reflect(engine::TypeInfo<AutoScaleCanvasGui>& t) {
    t.Field("viewCamera", &AutoScaleCanvasGui::viewCamera);
    t.Field("scalingMode", &AutoScaleCanvasGui::scalingMode);
    t.Field("positionScalingMode", &AutoScaleCanvasGui::positionScalingMode);
    t.Field("scalingCenter", &AutoScaleCanvasGui::scalingCenter);
}

}  // namespace game

using game::AutoScaleCanvasGui;
ENGINE_REGISTER_COMPONENT(AutoScaleCanvasGui);
