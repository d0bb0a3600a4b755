/*
 * Keeps one fader alive across scenes; a copy that fails the claim returns before preparing its
 * filter.
 */
#include "game/ui/fade.h"

namespace game {

void Fade::Awake() {
    if (!ClaimInstanceOrDestroy()) return;
    world().DontDestroyOnLoad(gameObject());
    PrepareFilter();
}

void Fade::Reflect(engine::TypeInfo<Fade>& t) {
    ReflectFade(t);
}

}  // namespace game

using game::Fade;
ENGINE_REGISTER_COMPONENT(Fade);
