#pragma once
// StartPoint: where the player stands and faces (its yaw) at the start of every throw.
#include "engine/core/component.h"

namespace game {

class StartPoint final : public engine::Behaviour {
  public:
    static void Reflect(engine::TypeInfo<StartPoint>&) {}
    void Start() override;
};

}  // namespace game
