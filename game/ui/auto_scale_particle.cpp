/*
 * Multiplies a particle system's start speed and start size by one shared factor, so 1.5 turns
 * speed 4 and size 2 into 6 and 3.
 */
#include "game/ui/auto_scale_particle.h"

#include "engine/render/particle_system.h"
#include "game/ui/app_info.h"

namespace game {

void AutoScaleParticle::Start() {
    auto* ps = GetComponent<engine::ParticleSystem>();
    if (!ps) {
        world().log().Warningf("AutoScaleParticle on '{}': no particle system", name());
        return;
    }
    const float m = AppInfo::ScaleMinOf(world());
    ps->startSpeed *= m;
    ps->startSize *= m;
}

}  // namespace game

using game::AutoScaleParticle;
ENGINE_REGISTER_COMPONENT(AutoScaleParticle);
