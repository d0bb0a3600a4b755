/*
 * Start records the fall object's position and the pop object's scale, and the play methods
 * restore them before starting the animation again. The fade needs no record, as it restarts from
 * full alpha, and the window just alternates between its two slides.
 */
#include "game/ui/toolkit_sample_board.h"

#include "engine/core/transform.h"
#include "engine/gui/sprite.h"
#include "game/ui/auto_scale_sprite.h"
#include "game/ui/fall_bouncing_animation.h"
#include "game/ui/scale_bouncing_animation.h"
#include "game/ui/sprite_alpha_bouncing_animation.h"
#include "game/ui/window_animation.h"

namespace game {

void ToolkitSampleBoard::Start() {
    // Must run before the first play, while the objects are still at rest. The fall and pop
    // references have to be set by then, or the defaults would be restored instead.
    if (fall) mFallStart = fall->transform().position();
    if (pop) mPopScale = pop->transform().localScale();
}

void ToolkitSampleBoard::PlayFall() {
    FallBouncingAnimation* a = fall.get();
    if (!a) return;
    a->transform().SetPosition(mFallStart);
    // The fall targets are scaled by the factor of the object's own AutoScaleSprite, or left as
    // they are when it has none.
    auto* scaler = a->GetComponent<AutoScaleSprite>();
    a->StartAnimation(scaler ? scaler->Scale() : engine::Vector2(1, 1));
}

void ToolkitSampleBoard::PlayPop() {
    ScaleBouncingAnimation* a = pop.get();
    if (!a) return;
    a->transform().SetLocalScale(mPopScale);
    a->StartAnimation();
}

void ToolkitSampleBoard::PlayFade() {
    SpriteAlphaBouncingAnimation* a = fade.get();
    if (!a) return;
    // Comes before StartAnimation, which reads the current alpha as the start of the fade.
    if (engine::Sprite* s = a->sprite.get()) s->SetAlpha(1);
    a->StartAnimation();
}

void ToolkitSampleBoard::PlayWindow() {
    WindowAnimation* w = window.get();
    if (!w) return;
    // The flag holds the last request, not the window's real place: the first press slides in, the
    // next one out, even if the first slide is still running.
    mWindowIn = !mWindowIn;
    if (mWindowIn)
        w->StartInAnimation();
    else
        w->StartOutAnimation();
}

void ToolkitSampleBoard::Reflect(engine::TypeInfo<ToolkitSampleBoard>& t) {
    t.Field("fall", &ToolkitSampleBoard::fall);
    t.Field("pop", &ToolkitSampleBoard::pop);
    t.Field("fade", &ToolkitSampleBoard::fade);
    t.Field("window", &ToolkitSampleBoard::window);
    t.Method("PlayFall", &ToolkitSampleBoard::PlayFall);
    t.Method("PlayPop", &ToolkitSampleBoard::PlayPop);
    t.Method("PlayFade", &ToolkitSampleBoard::PlayFade);
    t.Method("PlayWindow", &ToolkitSampleBoard::PlayWindow);
}

}  // namespace game

using game::ToolkitSampleBoard;
ENGINE_REGISTER_COMPONENT(ToolkitSampleBoard);
