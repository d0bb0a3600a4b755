#pragma once
// Stage-end helpers over the shared kinds (ResultType, ResultStar, PinResetType live in game_types.h).
#include "game/core/game_types.h"

namespace game {

// A lost stage holds this rank: below every ResultStar, no stars.
inline constexpr int kNoResultStar = -1;

const char* ResultStarName(int star);  // "Three" ... "None", "-1" for a lost stage

}  // namespace game
