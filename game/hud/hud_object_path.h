#pragma once
// The scene path of a HUD object ("HUD/MainGUI/Coins"), for error lines that name what is wrong.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

inline std::string HudObjectPath(const engine::GameObject& go) {
    std::string path = go.name;
    for (auto* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}

}  // namespace game
