#pragma once
// FallBouncingAnimation: moves its object through a list of steps, step i to targetPositions[i]
// (world x and y, times the position scale; z stays) in moveTimes[i] seconds, one tween per step.
// After every step, not only the last, it calls methodName on targetObject. With a loop type the
// step does not advance: the same step runs again at each loop end. `realTime` moves it on the
// clock rather than game time, so it also runs over a paused game (menus shown while paused).
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_service.h"

namespace game {

class FallBouncingAnimation final : public engine::Behaviour {
  public:
    std::vector<engine::Vector2> targetPositions;
    std::vector<float> moveTimes;  // seconds, one per target position
    engine::EaseType easeType = engine::EaseType::EaseOutBounce;
    engine::LoopType loopType = engine::LoopType::None;
    engine::Ref<engine::GameObject> targetObject;
    std::string methodName;
    bool realTime = false;

    // Starts at step 0 with every target multiplied by `scale` (an element's resolution scale).
    void StartAnimation(engine::Vector2 scale);
    // The same after stopping every tween of the object, with a new loop type.
    void StartAnimation(engine::LoopType type, engine::Vector2 scale);
    void StartTween();
    void OnAnimationCompleted();

    int AnimCount() const { return mAnimCount; }
    engine::Vector2 PositionScale() const { return mPositionScale; }
    bool IsMoving() const;

    static void Reflect(engine::TypeInfo<FallBouncingAnimation>& t);

  private:
    void StartAnimationAtScaleOne() { StartAnimation(engine::Vector2(1, 1)); }
    int mAnimCount = 0;
    engine::Vector2 mPositionScale{1, 1};
    engine::TweenHandle mTween;
};

}  // namespace game
