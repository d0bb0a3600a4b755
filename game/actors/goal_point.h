#pragma once
// GoalPoint: the course's far marker (the cameras and the bot look at it).
#include "engine/core/component.h"

namespace game {

class GoalPoint final : public engine::Behaviour {
  public:
    static void Reflect(engine::TypeInfo<GoalPoint>&) {}
    void Start() override;
};

}  // namespace game
