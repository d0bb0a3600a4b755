/*
 * Hands its transform to the stage flow at Start; without a stage flow it does nothing.
 */
#include "game/actors/goal_point.h"
#include "game/actors/map_singletons.h"

#include "engine/core/world.h"
#include "game/stage/stage_flow_base.h"

namespace game {

void GoalPoint::Start() {
    if (auto* s = FindSingleton<StageFlowBase>(world())) s->RegisterGoalPoint(&transform());
}

ENGINE_REGISTER_COMPONENT(GoalPoint);

}  // namespace game
