#pragma once
// ToolkitSampleBoard: the buttons of the toolkit sample scene ("SampleToolkit"): each puts its
// element back where it started and plays one of the UI animations again.
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Sprite;
}

namespace game {

class FallBouncingAnimation;
class ScaleBouncingAnimation;
class SpriteAlphaBouncingAnimation;
class WindowAnimation;

class ToolkitSampleBoard final : public engine::Behaviour {
  public:
    engine::Ref<FallBouncingAnimation> fall;
    engine::Ref<ScaleBouncingAnimation> pop;
    engine::Ref<SpriteAlphaBouncingAnimation> fade;
    engine::Ref<WindowAnimation> window;

    void PlayFall();
    void PlayPop();
    void PlayFade();
    void PlayWindow();  // slides the window in, or out when it is in

    void Start() override;
    static void Reflect(engine::TypeInfo<ToolkitSampleBoard>& t);

  private:
    engine::Vector3 mFallStart{0, 0, 0};
    engine::Vector3 mPopScale{1, 1, 1};
    bool mWindowIn = false;
};

}  // namespace game
