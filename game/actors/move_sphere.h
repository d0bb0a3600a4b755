#pragma once
// MoveSphere: a trigger sphere around a moving island's pins. The ball entering it frees those
// pins (physical, awake) and pauses the island, so the ball meets standing, still pins.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class MoveSphere final : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> childPins;  // the pin sets on the island
    engine::Ref<engine::Transform> parent;                   // the island

    static void Reflect(engine::TypeInfo<MoveSphere>& t);
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
