#pragma once
// SpriteAlphaBouncingAnimation: fades one sprite from its current alpha to lastAlpha in
// scalingTime seconds (colour unchanged), then calls methodName on targetObject.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_service.h"

namespace engine {
class Sprite;
}

namespace game {

class SpriteAlphaBouncingAnimation final : public engine::Behaviour {
  public:
    engine::Ref<engine::Sprite> sprite;
    float lastAlpha = 1.0f;
    float scalingTime = 0.5f;
    engine::EaseType easeType = engine::EaseType::Linear;
    engine::Ref<engine::GameObject> targetObject;
    std::string methodName;

    void StartAnimation();
    void OnAnimationUpdate(float value);
    void OnAnimationCompleted();

    static void Reflect(engine::TypeInfo<SpriteAlphaBouncingAnimation>& t);

  private:
    engine::TweenHandle mTween;
};

}  // namespace game
