#pragma once
// Small helpers of the HUD's widgets: showing a scene object the data may leave unset, and the
// scene path of an object for error lines that name what is wrong.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace game {

// Shows or hides `go`; an unset object is skipped.
inline void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

// Shows a window; one with a slide-in (a WindowAnimation) slides in from where the scene put it.
void OpenHudWindow(const engine::Ref<engine::GameObject>& window);

// "HUD/MainGUI/Coins"

inline std::string HudObjectPath(const engine::GameObject& go) {
    std::string path = go.name;
    for (auto* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}

}  // namespace game
