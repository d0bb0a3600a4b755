/*
 * Drives a sprite's alpha with a plain value tween. StartAnimation picks the start value and hooks
 * up two callbacks: OnAnimationUpdate writes the running value to the sprite, and
 * OnAnimationCompleted notifies the target object.
 */
#include "game/ui/sprite_alpha_bouncing_animation.h"

#include "engine/gui/sprite.h"
#include "game/ui/ui_callback.h"

namespace game {

void SpriteAlphaBouncingAnimation::StartAnimation() {
    auto& tweens = engine::TweenService::Of(world());
    // The earlier fade has to stop first, or two tweens would write the same alpha.
    tweens.Stop(mTween);
    // Restarting while the sprite is at alpha 0.4 fades on from 0.4 without a jump. With no sprite
    // the 1.0 just gives the tween a start value, and the completion callback is still hooked up.
    const float from = sprite ? sprite->color.a : 1.0f;
    engine::TweenParams p;
    p.time = scalingTime;
    p.ease = easeType;
    engine::Ref<SpriteAlphaBouncingAnimation> self(this);
    p.onUpdateFn = [self](float v) {
        if (SpriteAlphaBouncingAnimation* a = self.get()) a->OnAnimationUpdate(v);
    };
    p.onCompleteFn = [self] {
        if (SpriteAlphaBouncingAnimation* a = self.get()) a->OnAnimationCompleted();
    };
    mTween = tweens.ValueTo(gameObject(), from, lastAlpha, p);
}

void SpriteAlphaBouncingAnimation::OnAnimationUpdate(float value) {
    // The sprite is looked up again on each update, so losing it during the fade skips the write
    // and does not end the tween.
    if (engine::Sprite* s = sprite.get()) s->SetAlpha(value);
}

void SpriteAlphaBouncingAnimation::OnAnimationCompleted() {
    CallUiCallback(world(), targetObject, methodName);
}

void SpriteAlphaBouncingAnimation::Reflect(engine::TypeInfo<SpriteAlphaBouncingAnimation>& t) {
    t.Field("sprite", &SpriteAlphaBouncingAnimation::sprite);
    t.Field("lastAlpha", &SpriteAlphaBouncingAnimation::lastAlpha);
    t.Field("scalingTime", &SpriteAlphaBouncingAnimation::scalingTime);
    t.Field("easeType", &SpriteAlphaBouncingAnimation::easeType);
    t.Field("targetObject", &SpriteAlphaBouncingAnimation::targetObject);
    t.Field("methodName", &SpriteAlphaBouncingAnimation::methodName);
    t.Method("StartAnimation", &SpriteAlphaBouncingAnimation::StartAnimation);
    t.Method("OnAnimationUpdate", &SpriteAlphaBouncingAnimation::OnAnimationUpdate);
    t.Method("OnAnimationCompleted", &SpriteAlphaBouncingAnimation::OnAnimationCompleted);
}

}  // namespace game

using game::SpriteAlphaBouncingAnimation;
ENGINE_REGISTER_COMPONENT(SpriteAlphaBouncingAnimation);
