/*
 * Picks which of the limit panel's two counters the HUD will drive. Awake reads the stage's limit
 * type, finds the owning HUD by walking up the parents, hands it the matching counter and
 * deactivates the other one.
 */
#include "game/hud/limit_data.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/hud/in_game_gui_manager.h"
#include "game/stage/stage_flow_base.h"

namespace game {

void LimitData::Reflect(engine::TypeInfo<LimitData>& t) {
    t.Field("StrokeLimitCount", &LimitData::StrokeLimitCount);
    t.Field("TimeLimitCount", &LimitData::TimeLimitCount);
}
ENGINE_REGISTER_COMPONENT(LimitData);

void LimitData::Awake() {
    auto* stage = StageFlowBase::Instance(world());
    // The HUD this panel belongs to (while a template is being created the singleton may not be
    // findable yet).
    InGameGUIManager* hud = nullptr;
    for (auto* t = transform().parent(); t && !hud; t = t->parent()) hud = t->gameObject().GetComponent<InGameGUIManager>();
    if (!hud) hud = InGameGUIManager::Instance(world());
    // Without a stage this is false, so strokes are the fallback for any limit type but Time.
    const bool time = stage && stage->GetLimitType() == LimitType::Time;
    auto& used = time ? TimeLimitCount : StrokeLimitCount;
    auto& other = time ? StrokeLimitCount : TimeLimitCount;
    if (hud && used) hud->SetLimitNumbers(used.get());
    if (other) other->gameObject().SetActive(false);
}

}  // namespace game
