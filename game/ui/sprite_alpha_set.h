#pragma once
// SpriteAlphaSet: a steadily blinking sprite. Its alpha is a triangle wave of game time times
// AlphaRate: up from 0 to 1 over one unit, back down over the next (rate 1: in over 1 s, out
// over 1 s, endlessly; it stops while the game is paused).
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Sprite;
}

namespace game {

class SpriteAlphaSet final : public engine::Behaviour {
  public:
    float AlphaRate = 1.0f;

    // The wave at `t` (game seconds times rate): 0 at even whole numbers, 1 at odd ones.
    static float Triangle(double t);

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<SpriteAlphaSet>& t);

  private:
    engine::Ref<engine::Sprite> sprite;
};

}  // namespace game
