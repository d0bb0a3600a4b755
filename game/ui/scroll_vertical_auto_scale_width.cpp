/*
 * Multiplies a rectangle's size once, in Awake, by the scale from Utility::GetResolutionScale.
 */
#include "game/ui/scroll_vertical_auto_scale_width.h"

#include "engine/gui/gui_rect.h"
#include "game/ui/utility.h"

namespace game {

void ScrollVerticalAutoScaleWidth::Awake() {
    engine::GameObject& go = m_RectTrans ? *m_RectTrans : gameObject();
    // A size of (600, 800) with scale (1.5, 1) becomes (900, 800). An object without a GuiRect is
    // left alone.
    if (auto* rect = go.GetComponent<engine::GuiRect>()) rect->size *= Utility::GetResolutionScale(world());
}

void ScrollVerticalAutoScaleWidth::Reflect(engine::TypeInfo<ScrollVerticalAutoScaleWidth>& t) {
    t.Field("m_RectTrans", &ScrollVerticalAutoScaleWidth::m_RectTrans);
}

}  // namespace game

using game::ScrollVerticalAutoScaleWidth;
ENGINE_REGISTER_COMPONENT(ScrollVerticalAutoScaleWidth);
