/*
 * Starts one scale tween per StartAnimation call and passes its completion through
 * OnAnimationCompleted to the chosen object. The start scale is whatever the object has at that
 * moment, so a replay needs the old scale put back first, as ToolkitSampleBoard::PlayPop does.
 */
#include "game/ui/scale_bouncing_animation.h"

#include "engine/core/transform.h"
#include "game/ui/ui_callback.h"

namespace game {

void ScaleBouncingAnimation::StartAnimation() {
    auto& tweens = engine::TweenService::Of(world());
    // Stops by handle, so that a restart does not leave two of this component's tweens driving the
    // same scale.
    tweens.Stop(mTween);
    engine::TweenParams p;
    p.time = scalingTime;
    p.ease = easeType;
    engine::Ref<ScaleBouncingAnimation> self(this);
    p.onCompleteFn = [self] {
        if (ScaleBouncingAnimation* a = self.get()) a->OnAnimationCompleted();
    };
    // ScaleTo takes three components; passing the current z keeps the depth scale as it is.
    const float z = transform().localScale().z;
    mTween = tweens.ScaleTo(gameObject(), {lastScale.x, lastScale.y, z}, p, 0b011);
}

void ScaleBouncingAnimation::OnAnimationCompleted() {
    CallUiCallback(world(), targetObject, methodName);
}

void ScaleBouncingAnimation::Reflect(engine::TypeInfo<ScaleBouncingAnimation>& t) {
    t.Field("lastScale", &ScaleBouncingAnimation::lastScale);
    t.Field("scalingTime", &ScaleBouncingAnimation::scalingTime);
    t.Field("easeType", &ScaleBouncingAnimation::easeType);
    t.Field("targetObject", &ScaleBouncingAnimation::targetObject);
    t.Field("methodName", &ScaleBouncingAnimation::methodName);
    t.Method("StartAnimation", &ScaleBouncingAnimation::StartAnimation);
    t.Method("OnAnimationCompleted", &ScaleBouncingAnimation::OnAnimationCompleted);
}

}  // namespace game

using game::ScaleBouncingAnimation;
ENGINE_REGISTER_COMPONENT(ScaleBouncingAnimation);
