/*
 * Gives a class its registered name, "Num" included, or "Unknown" outside 0-3.
 */
#include "game/core/game_types.h"

namespace game {

const char* ClassTypeName(ClassType c) {
    int i = int(c);
    if (i < 0 || i > int(ClassType::Num)) return "Unknown";
    return engine::EnumNames<ClassType>::names[i];
}

}  // namespace game
