/*
 * Moves a scroll area with the canvas scaler's shared position step, then resizes its GuiRect
 * rather than its transform. The 3D modes differ from their plain partners only in the depth
 * factor of the move; the rectangle gets the same size.
 */
#include "game/ui/auto_scale_canvas_scroll_gui.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/gui/gui_rect.h"

namespace game {

void AutoScaleCanvasScrollGui::Awake() {
    const engine::Vector2 r = AutoScaleCanvasGui::ViewScale(world(), viewCamera);
    const float lo = std::min(r.x, r.y), hi = std::max(r.x, r.y);
    const bool mode3D = scalingMode == ScrollScalingMode::UseMin3D || scalingMode == ScrollScalingMode::UseMax3D;
    AutoScaleCanvasGui::ScalePosition(transform(), positionScalingMode, r, mode3D);
    auto* rect = GetComponent<engine::GuiRect>();
    // The move above has already happened, so an object without a rectangle is still repositioned.
    if (!rect) return;
    switch (scalingMode) {
        case ScrollScalingMode::UseMin:
        case ScrollScalingMode::UseMin3D: rect->size *= lo; break;
        // Per axis: with r = (2, 1.5), 100 x 100 becomes 200 x 150.
        case ScrollScalingMode::UseBoth: rect->size *= r; break;
        case ScrollScalingMode::UseMax:
        case ScrollScalingMode::UseMax3D: rect->size *= hi; break;
    }
}

void AutoScaleCanvasScrollGui::Reflect(engine::TypeInfo<AutoScaleCanvasScrollGui>& t) {
    t.Field("viewCamera", &AutoScaleCanvasScrollGui::viewCamera);
    t.Field("scalingMode", &AutoScaleCanvasScrollGui::scalingMode);
    t.Field("positionScalingMode", &AutoScaleCanvasScrollGui::positionScalingMode);
    t.Field("scalingCenter", &AutoScaleCanvasScrollGui::scalingCenter);
}

}  // namespace game

using game::AutoScaleCanvasScrollGui;
ENGINE_REGISTER_COMPONENT(AutoScaleCanvasScrollGui);
