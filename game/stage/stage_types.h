#pragma once
// Kinds the stage controller uses to describe a throw and the end of a stage.

namespace game {

// One throw's outcome, also the index of the result banners.
enum class ResultType { Strike = 0, Spare = 1, Miss = 2, None = 3 };

// Star rank of a cleared stage; a lost stage holds -1 (no rank), outside the enumeration.
enum class ResultStar { Three = 0, Two = 1, One = 2, None = 3, Num = 4 };
inline constexpr int kNoResultStar = -1;

// What happens to the pins before the next throw.
enum class PinResetType { Reset = 0, Arrangement = 1, None = 2 };

const char* ResultStarName(int star);  // "Three" ... "None", "-1" for a lost stage

}  // namespace game
