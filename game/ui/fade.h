#pragma once
// Fade: the global screen fader. Scene changes fade out, load the next scene from the completion
// callback, and the new scene fades itself in. Survives scene changes; a later copy destroys
// itself.
#include "game/core/singleton_behaviour.h"
#include "game/ui/fade_logic.h"

namespace game {

class Fade final : public FadeLogic<SingletonBehaviour<Fade>> {
  public:
    void Awake() override;
    float DefaultFadeTime() const { return defaultFadeTime; }

    static void Reflect(engine::TypeInfo<Fade>& t);
};

}  // namespace game
