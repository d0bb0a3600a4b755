/*
 * At Start, hands the address of its own transform to the stage flow, if the world has one.
 */
#include "game/actors/start_point.h"
#include "game/actors/map_singletons.h"

#include "engine/core/world.h"
#include "game/stage/stage_flow_base.h"

namespace game {

void StartPoint::Start() {
    if (auto* s = FindSingleton<StageFlowBase>(world())) s->RegisterStartPoint(&transform());
}

ENGINE_REGISTER_COMPONENT(StartPoint);

}  // namespace game
