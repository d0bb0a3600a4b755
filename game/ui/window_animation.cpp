/*
 * Slides a window in and out by handing each move to a FallBouncingAnimation and passing its end
 * on to a named method of another object. Both start methods run the one-time set-up first, then
 * record the direction in mIsOutAnimation. The completion methods test that flag, so only an end
 * matching the latest slide gets through.
 */
#include "game/ui/window_animation.h"

#include "engine/core/transform.h"
#include "game/ui/auto_scale_sprite.h"
#include "game/ui/fall_bouncing_animation.h"
#include "game/ui/ui_callback.h"

namespace game {

// The guard matters because StartInAnimation puts the window back at mDefaultPosition: read again
// after a slide, it could be a point part way through the move. Without an AutoScaleSprite the
// scale stays (1, 1).
void WindowAnimation::Prepare() {
    if (mPrepared) return;
    mPrepared = true;
    if (auto* scaler = GetComponent<AutoScaleSprite>()) {
        scaler->Scaling(false);
        mAutoScale = scaler->Scale();
    }
    mDefaultPosition = transform().localPosition();
    // A reference picks the first component of its type, so both moves on one object read as
    // the same one: the object's second FallBouncingAnimation is then the slide-out.
    if (inWindowAnimation && inWindowAnimation.get() == outWindowAnimation.get()) {
        auto moves = inWindowAnimation->gameObject().GetComponents<FallBouncingAnimation>();
        // With a single move on the object, both references keep it and it serves both slides.
        if (moves.size() >= 2) outWindowAnimation = moves[1];
    }
}

void WindowAnimation::StartInAnimation() {
    Prepare();
    mIsOutAnimation = false;
    transform().SetLocalPosition(mDefaultPosition);
    if (FallBouncingAnimation* a = inWindowAnimation.get()) a->StartAnimation(mAutoScale);
}

// Unlike the slide in, this leaves the position alone and starts from wherever the window stands.
void WindowAnimation::StartOutAnimation() {
    Prepare();
    mIsOutAnimation = true;
    if (FallBouncingAnimation* a = outWindowAnimation.get()) a->StartAnimation(mAutoScale);
}

// If StartOutAnimation cuts a slide in short, the flag is already true, so a late end of that
// slide is dropped.
void WindowAnimation::OnInAnimationCompleted() {
    if (!mIsOutAnimation) CallUiCallback(world(), targetObject, inMethodName);
}

void WindowAnimation::OnOutAnimationCompleted() {
    if (mIsOutAnimation) CallUiCallback(world(), targetObject, outMethodName);
}

void WindowAnimation::Reflect(engine::TypeInfo<WindowAnimation>& t) {
    t.Field("inWindowAnimation", &WindowAnimation::inWindowAnimation);
    t.Field("outWindowAnimation", &WindowAnimation::outWindowAnimation);
    t.Field("targetObject", &WindowAnimation::targetObject);
    t.Field("inMethodName", &WindowAnimation::inMethodName);
    t.Field("outMethodName", &WindowAnimation::outMethodName);
    t.Method("StartInAnimation", &WindowAnimation::StartInAnimation);
    t.Method("StartOutAnimation", &WindowAnimation::StartOutAnimation);
    t.Method("OnInAnimationCompleted", &WindowAnimation::OnInAnimationCompleted);
    t.Method("OnOutAnimationCompleted", &WindowAnimation::OnOutAnimationCompleted);
}

}  // namespace game

using game::WindowAnimation;
ENGINE_REGISTER_COMPONENT(WindowAnimation);
