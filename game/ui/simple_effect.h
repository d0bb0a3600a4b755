#pragma once
// SimpleEffect: a one-shot effect that removes its object on the first frame its animation is
// no longer playing (possibly its very first frame). The animation is targetAnimation, else an
// animator or particle system on the object.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
}

namespace game {

class SimpleEffect final : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> targetAnimation;

    bool IsPlaying();

    void Update() override;
    static void Reflect(engine::TypeInfo<SimpleEffect>& t);
};

}  // namespace game
