#pragma once
// AutoScaleParticle: a GUI particle effect's start speed and size follow the screen (by the
// smaller resolution factor), before the first frame.
#include "engine/core/component.h"

namespace game {

class AutoScaleParticle final : public engine::Behaviour {
  public:
    void Start() override;
    static void Reflect(engine::TypeInfo<AutoScaleParticle>&) {}
};

}  // namespace game
