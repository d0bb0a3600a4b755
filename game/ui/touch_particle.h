#pragma once
// TouchParticle: a particle effect put where the player touched. SetPosition takes a screen
// pixel position and places the effect relative to the screen centre (AppInfo's native
// resolution); it draws on the "ForeGround" layer and stops whenever it is re-enabled.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class TouchParticle final : public engine::Behaviour {
  public:
    void SetPosition(engine::Vector2 pos);

    void Start() override;
    void OnEnable() override;
    static void Reflect(engine::TypeInfo<TouchParticle>&) {}
};

}  // namespace game
