/*
 * Runs the steps as a chain with mAnimCount as the cursor. StartAnimation resets the cursor and
 * stores the scale, StartTween launches the move for the current step, and that move's completion
 * comes back through OnAnimationCompleted, which starts the next step and then notifies the target
 * object. The chain ends when the cursor reaches the size of targetPositions.
 */
#include "game/ui/fall_bouncing_animation.h"

#include "engine/core/transform.h"
#include "game/ui/ui_callback.h"

namespace game {

namespace {
constexpr const char* kTweenName = "FallBouncingAnimation";
}  // namespace

void FallBouncingAnimation::StartAnimation(engine::Vector2 scale) {
    mAnimCount = 0;
    mPositionScale = scale;
    StartTween();
}

void FallBouncingAnimation::StartAnimation(engine::LoopType type, engine::Vector2 scale) {
    engine::TweenService::Of(world()).Stop(gameObject());
    // Set before the start because StartTween copies loopType into the tween. The new type stays
    // on the component, so later starts that pass just a scale use it too.
    loopType = type;
    StartAnimation(scale);
}

void FallBouncingAnimation::StartTween() {
    // With an empty target list nothing starts, so no callback is sent either.
    if (mAnimCount < 0 || mAnimCount >= int(targetPositions.size())) return;
    const size_t i = size_t(mAnimCount);
    if (i >= moveTimes.size())
        world().log().Errorf("FallBouncingAnimation on '{}': step {} has no move time; using 0", name(), i);
    auto& tweens = engine::TweenService::Of(world());
    // One move at a time on the object: a new step, or another of its animations (a window's
    // slide-out during its slide-in), replaces the running one, as a new move on an object does.
    tweens.Stop(gameObject(), kTweenName);
    engine::TweenParams p;
    p.name = kTweenName;
    p.time = i < moveTimes.size() ? moveTimes[i] : 0.0f;
    p.ease = easeType;
    p.loop = loopType;
    p.realTime = realTime;
    // The completion goes through a reference tested when it fires, so it does nothing if the
    // component can no longer be reached.
    engine::Ref<FallBouncingAnimation> self(this);
    p.onCompleteFn = [self] {
        if (FallBouncingAnimation* a = self.get()) a->OnAnimationCompleted();
    };
    // A target of (100, -50) with scale (1.5, 2) becomes (150, -100).
    const engine::Vector2 target = targetPositions[i] * mPositionScale;
    const float z = transform().position().z;
    mTween = tweens.MoveTo(gameObject(), {target.x, target.y, z}, p, 0b011);
}

void FallBouncingAnimation::OnAnimationCompleted() {
    if (loopType == engine::LoopType::None) ++mAnimCount;
    // The next step starts before the callback, so the called method sees the cursor already
    // advanced. With two targets the count goes 0 to 1 and starts step 1, then 1 to 2 and starts
    // nothing; the callback is sent both times.
    if (mAnimCount < int(targetPositions.size()) && loopType == engine::LoopType::None) StartTween();
    CallUiCallback(world(), targetObject, methodName);
}

bool FallBouncingAnimation::IsMoving() const {
    return mTween && engine::TweenService::Of(const_cast<FallBouncingAnimation*>(this)->world()).IsRunning(mTween);
}

void FallBouncingAnimation::Reflect(engine::TypeInfo<FallBouncingAnimation>& t) {
    t.Field("targetPositions", &FallBouncingAnimation::targetPositions);
    t.Field("moveTimes", &FallBouncingAnimation::moveTimes);
    t.Field("easeType", &FallBouncingAnimation::easeType);
    t.Field("loopType", &FallBouncingAnimation::loopType);
    t.Field("targetObject", &FallBouncingAnimation::targetObject);
    t.Field("methodName", &FallBouncingAnimation::methodName);
    t.Field("realTime", &FallBouncingAnimation::realTime);
    // Calls by name reach the wrapper without arguments, which also puts an earlier position scale
    // back to (1, 1).
    t.Method("StartAnimation", &FallBouncingAnimation::StartAnimationAtScaleOne);
    t.Method("StartTween", &FallBouncingAnimation::StartTween);
    t.Method("OnAnimationCompleted", &FallBouncingAnimation::OnAnimationCompleted);
}

}  // namespace game

using game::FallBouncingAnimation;
ENGINE_REGISTER_COMPONENT(FallBouncingAnimation);
