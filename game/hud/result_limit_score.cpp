/*
 * Copies the stage's figures into the counters, then hides the time or the stroke counter
 * according to the stage's limit type; without a stage the panel appears with its former figures.
 */
#include "game/hud/result_limit_score.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/stage/stage_flow_base.h"

namespace game {

void ResultLimitScore::Reflect(engine::TypeInfo<ResultLimitScore>& t) {
    t.Field("timeNum", &ResultLimitScore::timeNum);
    t.Field("strikeNum", &ResultLimitScore::strikeNum);
    t.Field("spareNum", &ResultLimitScore::spareNum);
    t.Field("strokeNum", &ResultLimitScore::strokeNum);
}
ENGINE_REGISTER_COMPONENT(ResultLimitScore);

void ResultLimitScore::SetScore() {
    gameObject().SetActive(true);
    auto* stage = StageFlowBase::Instance(world());
    if (!stage) return;
    // The cast drops the fraction: 59.9 seconds show as 59.
    if (timeNum) timeNum->SetNum(static_cast<int>(stage->ElapsedTime()));
    if (strokeNum) strokeNum->SetNum(stage->ShotCount());
    if (strikeNum) strikeNum->SetNum(stage->StrikeCount());
    const bool stroke = stage->GetLimitType() == LimitType::Stroke;
    // These lines hide a counter but do not show one again.
    if (stroke && timeNum) timeNum->gameObject().SetActive(false);
    if (!stroke && strokeNum) strokeNum->gameObject().SetActive(false);
}

}  // namespace game
