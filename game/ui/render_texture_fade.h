#pragma once
// RenderTextureFade: a fader owned by one scene object (the course fly-over), with the same
// operations as Fade; its filter shows the picture of the previous camera. Not global.
#include "engine/core/world.h"
#include "game/ui/fade_logic.h"

namespace game {

class RenderTextureFade final : public FadeLogic<engine::Behaviour> {
  public:
    void Awake() override { PrepareFilter(); }
    float DefaultFadeTime() const { return defaultFadeTime; }

    static void Reflect(engine::TypeInfo<RenderTextureFade>& t);
};

}  // namespace game
