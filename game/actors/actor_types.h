#pragma once
// Kinds shared by the bowling actors: the game-wide ones (game/core) and the weight kinds the
// stage hub declares with its ports.
#include "engine/core/game_object.h"
#include "game/core/game_types.h"
#include "game/stage/stage_actor_ports.h"

namespace game {

// The slot's name as the data paths spell it ("Normal", "Power", "Aim"); empty for Num.
const char* BallParamTypeName(BallParamType t);

}  // namespace game
