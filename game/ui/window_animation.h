#pragma once
// WindowAnimation: a window that slides in and out with two FallBouncingAnimations, their
// targets scaled by the window's resolution scale (its AutoScaleSprite). The two moves are set
// to call OnInAnimationCompleted / OnOutAnimationCompleted here; those pass the end on to
// inMethodName / outMethodName of targetObject, each only for the slide in progress.
// Usually both moves sit on the window itself: name the window for both, and its first
// FallBouncingAnimation slides in, the second out.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace game {

class FallBouncingAnimation;

class WindowAnimation final : public engine::Behaviour {
  public:
    engine::Ref<FallBouncingAnimation> inWindowAnimation;
    engine::Ref<FallBouncingAnimation> outWindowAnimation;
    engine::Ref<engine::GameObject> targetObject;
    std::string inMethodName;
    std::string outMethodName;

    void StartInAnimation();
    void StartOutAnimation();
    void OnInAnimationCompleted();
    void OnOutAnimationCompleted();

    bool IsOutAnimation() const { return mIsOutAnimation; }
    engine::Vector2 AutoScale() const { return mAutoScale; }

    void Start() override { Prepare(); }
    static void Reflect(engine::TypeInfo<WindowAnimation>& t);

  private:
    // Before the first frame, or on the first slide if that comes sooner.
    void Prepare();
    bool mPrepared = false;
    engine::Vector2 mAutoScale{1, 1};
    engine::Vector3 mDefaultPosition{0, 0, 0};
    bool mIsOutAnimation = false;
};

}  // namespace game
