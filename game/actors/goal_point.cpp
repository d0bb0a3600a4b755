#include "game/actors/goal_point.h"

#include "engine/core/world.h"
#include "game/stage/stage_flow_base.h"

namespace game {

void GoalPoint::Start() {
    if (StageFlowBase::IsAlive(world())) StageFlowBase::Instance(world())->RegisterGoalPoint(&transform());
}

ENGINE_REGISTER_COMPONENT(GoalPoint);

}  // namespace game
