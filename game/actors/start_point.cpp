#include "game/actors/start_point.h"

#include "engine/core/world.h"
#include "game/stage/stage_flow_base.h"

namespace game {

void StartPoint::Start() {
    if (StageFlowBase::IsAlive(world())) StageFlowBase::Instance(world())->RegisterStartPoint(&transform());
}

ENGINE_REGISTER_COMPONENT(StartPoint);

}  // namespace game
