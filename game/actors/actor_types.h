#pragma once
// Kinds shared by the bowling actors (the game-wide ones come from game/core).
#include "game/core/game_types.h"

namespace game {

// Weight of a ball kind (the ball holder's own weight type orders them differently).
enum class BallWeightType { Light = 0, Middle = 1, Heavy = 2 };
enum class BallSelecterWeightType { Middle = 0, Light = 1, Heavy = 2 };

// The slot's name as the data paths spell it ("Normal", "Power", "Aim"); empty for Num.
const char* BallParamTypeName(BallParamType t);

}  // namespace game
