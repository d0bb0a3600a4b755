/*
 * Polls one animation source per Update and destroys the whole game object once that source has
 * stopped.
 */
#include "game/ui/simple_effect.h"

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"

namespace game {

// The first source found decides alone: a stopped animator ends the effect even while particles
// still run. With no source the answer is false.
bool SimpleEffect::IsPlaying() {
    if (engine::Animator* a = targetAnimation.get()) return a->IsPlaying();
    if (auto* a = GetComponent<engine::Animator>()) return a->IsPlaying();
    if (auto* ps = GetComponent<engine::ParticleSystem>()) return ps->isPlaying();
    return false;
}

void SimpleEffect::Update() {
    if (!IsPlaying()) world().Destroy(gameObject());
}

void SimpleEffect::Reflect(engine::TypeInfo<SimpleEffect>& t) {
    t.Field("targetAnimation", &SimpleEffect::targetAnimation);
}

}  // namespace game

using game::SimpleEffect;
ENGINE_REGISTER_COMPONENT(SimpleEffect);
