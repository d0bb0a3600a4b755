/*
 * Sets up a particle system's layer and stopped state, and converts touch positions to centred
 * coordinates. Nothing here starts the particles.
 */
#include "game/ui/touch_particle.h"

#include "engine/core/transform.h"
#include "engine/gui/gui_system.h"
#include "engine/render/particle_system.h"
#include "game/ui/app_info.h"

namespace game {

void TouchParticle::Start() {
    if (auto* ps = GetComponent<engine::ParticleSystem>())
        ps->sortingLayer = engine::GuiSystem::Of(world()).SortingLayerIndex("ForeGround");
}

void TouchParticle::OnEnable() {
    if (auto* ps = GetComponent<engine::ParticleSystem>()) ps->Stop();
}

void TouchParticle::SetPosition(engine::Vector2 pos) {
    AppInfo* info = AppInfo::Instance(world());
    // Without an AppInfo the platform's screen size takes the place of the native resolution.
    const engine::Vector2 screen = info ? info->NativeResolution()
                                        : engine::Vector2(float(world().platform().screenWidth),
                                                          float(world().platform().screenHeight));
    // On a 1080 by 1920 screen, (540, 960) maps to (0, 0) and (1080, 0) to (540, -960).
    transform().SetPosition({pos.x - screen.x / 2, pos.y - screen.y / 2, 0});
}

}  // namespace game

using game::TouchParticle;
ENGINE_REGISTER_COMPONENT(TouchParticle);
