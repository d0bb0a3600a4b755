#include "game/ui/fade.h"

namespace game {

void Fade::Awake() {
    if (!ClaimInstanceOrDestroy()) return;
    mClaimed = true;
    world().DontDestroyOnLoad(gameObject());
}

void Fade::Update() {
    if (mClaimed) StepFade();
}

void Fade::Reflect(engine::TypeInfo<Fade>& t) { ReflectFade(t); }

}  // namespace game

using game::Fade;
ENGINE_REGISTER_COMPONENT(Fade);
