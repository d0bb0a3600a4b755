/*
 * Shows or hides the limit panel once, at Start, by the stage's limit type.
 */
#include "game/hud/limit_gui.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/stage/stage_flow_base.h"

namespace game {

void LimitGUI::Reflect(engine::TypeInfo<LimitGUI>& t) {
    t.Field("timeLimitIcon", &LimitGUI::timeLimitIcon);
    t.Field("strokeLimitIcon", &LimitGUI::strokeLimitIcon);
    t.Field("cleaarInfo", &LimitGUI::cleaarInfo);
}
ENGINE_REGISTER_COMPONENT(LimitGUI);

void LimitGUI::Start() {
    auto* stage = StageFlowBase::Instance(world());
    // A missing stage counts as Frame, so the panel hides.
    const LimitType type = stage ? stage->GetLimitType() : LimitType::Frame;
    if (type == LimitType::Time || type == LimitType::Stroke) {
        gameObject().SetActive(true);
        // Only the matching icon is switched on; the other stays as the scene set it.
        auto& icon = type == LimitType::Time ? timeLimitIcon : strokeLimitIcon;
        if (icon) icon->SetActive(true);
    } else {
        gameObject().SetActive(false);
    }
}

}  // namespace game
