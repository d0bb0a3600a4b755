#pragma once
// ScaleBouncingAnimation: a scale pop: the object's local scale x and y go to lastScale in
// scalingTime seconds, then methodName is called on targetObject.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_service.h"

namespace game {

class ScaleBouncingAnimation final : public engine::Behaviour {
  public:
    engine::Vector2 lastScale{1, 1};
    float scalingTime = 0.5f;
    engine::EaseType easeType = engine::EaseType::Linear;
    engine::Ref<engine::GameObject> targetObject;
    std::string methodName;

    void StartAnimation();
    void OnAnimationCompleted();

    static void Reflect(engine::TypeInfo<ScaleBouncingAnimation>& t);

  private:
    engine::TweenHandle mTween;
};

}  // namespace game
