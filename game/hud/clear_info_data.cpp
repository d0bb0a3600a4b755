/*
 * Switches on the caption for the stage's clear type once, at Start, and passes numbers on to two
 * counters. Nothing is polled: the counters change only when SetNowClearScore or SetClearScore is
 * called. An unassigned counter or caption is skipped.
 */
#include "game/hud/clear_info_data.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/stage/stage_flow_base.h"

namespace game {

void ClearInfoData::Reflect(engine::TypeInfo<ClearInfoData>& t) {
    t.Field("nowClearScore", &ClearInfoData::nowClearScore);
    t.Field("clearScore", &ClearInfoData::clearScore);
    t.Field("scoreMozi", &ClearInfoData::scoreMozi);
    t.Field("strikeMozi", &ClearInfoData::strikeMozi);
    t.Field("spareMozi", &ClearInfoData::spareMozi);
    t.Field("pinMozi", &ClearInfoData::pinMozi);
}
ENGINE_REGISTER_COMPONENT(ClearInfoData);

void ClearInfoData::Start() {
    auto* stage = StageFlowBase::Instance(world());
    // The score caption also serves when there is no stage or the type is none of the three tested
    // below.
    const ClearType type = stage ? stage->GetClearType() : ClearType::Score;
    // Only the stage's caption is switched on; the others keep their scene state.
    engine::Ref<engine::GameObject>* caption = &scoreMozi;
    if (type == ClearType::Strike) caption = &strikeMozi;
    if (type == ClearType::Spare) caption = &spareMozi;
    if (type == ClearType::Pin) caption = &pinMozi;
    if (*caption) (*caption)->SetActive(true);
}

void ClearInfoData::SetNowClearScore(int SetNum) {
    if (nowClearScore) nowClearScore->SetNum(SetNum);
}

void ClearInfoData::SetClearScore(int SetNum) {
    auto* stage = StageFlowBase::Instance(world());
    // A pin mission with no target means every pin of the course.
    if (SetNum == 0 && stage && stage->GetClearType() == ClearType::Pin) {
        // The pin manager is looked up during the call, so it must exist by then; without one the
        // target shows 0.
        if (auto* pins = world().FindObjectOfType<PinManagerPort>()) SetNum = pins->MaxPin();
    }
    if (clearScore) clearScore->SetNum(SetNum);
}

}  // namespace game
