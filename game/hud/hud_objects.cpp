#include "game/hud/hud_objects.h"

#include "engine/core/world.h"
#include "engine/tween/tween_service.h"
#include "game/ui/fall_bouncing_animation.h"
#include "game/ui/window_animation.h"

namespace game {

void OpenHudWindow(const engine::Ref<engine::GameObject>& window) {
    if (!window) return;
    window->SetActive(true);
    auto* slide = window->GetComponent<WindowAnimation>();
    if (!slide) return;
    slide->StartInAnimation();
    // Over a paused game (a menu) game time stands still: the window takes its place at once.
    FallBouncingAnimation* fall = slide->inWindowAnimation.get();
    if (window->world().time().timeScale > 0 || !fall || fall->targetPositions.empty()) return;
    engine::TweenService::Of(window->world()).Stop(*window);
    const engine::Vector2 rest = fall->targetPositions.front();
    const engine::Vector3 p = window->transform().position();
    window->transform().SetPosition(engine::Vector3(rest.x, rest.y, p.z));
}

}  // namespace game
