/*
 * Animates the pointer by adding a small step to its position and scale each frame, and decides at
 * the end of each cycle whether to reverse, jump back to the start or stop. Awake stores the start
 * values that the Loop type and Reset return to. Stop freezes and hides the pointer, and ReStart
 * shows it and begins a new cycle from the start place.
 */
#include "game/tutorial/attention_object.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gui/sprite.h"
#include "engine/render/renderer.h"

namespace game {

void AttentionObject::Reflect(engine::TypeInfo<AttentionObject>& t) {
    t.Field("attentionType", &AttentionObject::attentionType);
    t.Field("loopType", &AttentionObject::loopType);
    t.Field("loopTime", &AttentionObject::loopTime);
    t.Field("AddHopUpMove", &AttentionObject::AddHopUpMove);
    t.Field("AddHopUpScale", &AttentionObject::AddHopUpScale);
    t.Field("AddShakeMove", &AttentionObject::AddShakeMove);
    t.Field("moveRate", &AttentionObject::moveRate);
    t.Field("scaleRate", &AttentionObject::scaleRate);
    t.Field("allRate", &AttentionObject::allRate);
    t.Method("Reset", &AttentionObject::Reset);
    t.Method("Stop", &AttentionObject::Stop);
    t.Method("ReStart", &AttentionObject::ReStart);
}

// Captured when the object is created, so a pointer that starts hidden keeps its designed place.
void AttentionObject::Awake() {
    startPosition = transform().localPosition();
    startScale = transform().localScale();
}

void AttentionObject::Update() {
    if (stopFlg) return;
    const float dt = world().time().deltaTime;
    timeCount += dt;
    if (timeCount >= loopTime) {
        switch (loopType) {
            case AttentionLoopType::PingPong:
                // Reverses direction from where the pointer is now, without a jump to the start
                // values.
                timeCount = 0;
                signFlg = -signFlg;
                break;
            case AttentionLoopType::Loop:
                timeCount = 0;
                transform().SetLocalPosition(startPosition);
                transform().SetLocalScale(startScale);
                break;
            case AttentionLoopType::None:
                stopFlg = true;  // this frame's motion still applies
                break;
        }
        switchFlg = !switchFlg;
    }
    auto& tr = transform();
    // The rates are per second, scaled by frame time. With the default fields, a 0.02 second frame
    // moves a hopping pointer by (0.8, -0.8), about 80 units each way over a two-second cycle.
    const float k = float(signFlg) * allRate * dt;
    switch (attentionType) {
        case ATTENTION_TYPE::HOP_UP:
            tr.SetLocalPosition(tr.localPosition() + AddHopUpMove * (k * moveRate));
            tr.SetLocalScale(tr.localScale() + AddHopUpScale * (k * scaleRate));
            break;
        case ATTENTION_TYPE::SHAKE:
            tr.SetLocalPosition(tr.localPosition() + AddShakeMove * (k * moveRate));
            break;
        case ATTENTION_TYPE::ON_AND_OFF:
            // The count is zero only just after a cycle was restarted above, as dt has been added
            // before; so visibility changes once per cycle.
            if (timeCount == 0) SetShown(switchFlg);
            break;
        case ATTENTION_TYPE::DETACH:
            break;
    }
}

// Leaves stopFlg and visibility alone, so a stopped pointer stays stopped and hidden; ReStart is
// the call that changes those too.
void AttentionObject::Reset() {
    signFlg = 1;
    switchFlg = true;
    timeCount = 0;
    transform().SetLocalPosition(startPosition);
    transform().SetLocalScale(startScale);
}

void AttentionObject::Stop() {
    stopFlg = true;
    SetShown(false);
}

void AttentionObject::ReStart() {
    stopFlg = false;
    SetShown(true);
    Reset();
}

// The pointer is a GUI sprite or a 3D model; either way only its drawing is switched, so its
// object (and this script) keeps running.
void AttentionObject::SetShown(bool shown) {
    if (auto* sprite = GetComponent<engine::Sprite>()) sprite->rendererEnabled = shown;
    if (auto* renderer = GetComponent<engine::Renderer>()) renderer->SetEnabled(shown);
}

}  // namespace game

using game::AttentionObject;
ENGINE_REGISTER_COMPONENT(AttentionObject);
