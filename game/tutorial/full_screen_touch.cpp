/*
 * Start connects the button's press to Touch, and Update counts the time that Touch compares with
 * waitTime. An accepted touch zeroes that count, which starts the next waiting period. The pointer
 * follows the same count: Touch stops it and Update restarts it.
 */
#include "game/tutorial/full_screen_touch.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gui/button.h"
#include "game/actors/actor_hub.h"
#include "game/tutorial/attention_object.h"

namespace game {

void FullScreenTouch::Reflect(engine::TypeInfo<FullScreenTouch>& t) {
    t.Field("waitTime", &FullScreenTouch::waitTime);
    t.Field("attentionObject", &FullScreenTouch::attentionObject);
    t.Field("Object", &FullScreenTouch::Object);
    t.Field("Message", &FullScreenTouch::Message);
    t.Method("ResetWaitCount", &FullScreenTouch::ResetWaitCount);
    t.Method("Touch", &FullScreenTouch::Touch);
}

void FullScreenTouch::Start() {
    if (Object && !Message.empty()) world().CheckMessageTarget(Object.get(), Message, gameObject().name);
    if (auto* button = GetComponent<engine::Button>()) {
        mButton = engine::Ref<engine::Button>(button);
        mSubscription = button->OnDown.Subscribe([this](engine::Button&) { Touch(); }, this);
    } else {
        world().log().Errorf("FullScreenTouch '{}' has no Button: it cannot be touched", gameObject().name);
    }
}

void FullScreenTouch::Update() {
    waitCount += world().time().deltaTime;
    // The StopFlg test makes this happen once per wait: ReStart clears the flag, and calling it
    // every frame would hold the pointer at its start place.
    if (attentionObject && waitCount >= waitTime && attentionObject->StopFlg()) attentionObject->ReStart();
}

bool FullScreenTouch::Touch() {
    if (waitCount < waitTime) return false;  // too early: dropped without a sound
    hub::PlaySE(world(), "Decide");
    // Zeroed before the message goes out, so a ResetWaitCount or another Touch made by the
    // receiver meets the new waiting period.
    waitCount = 0;
    if (attentionObject) attentionObject->Stop();
    if (Object) world().SendMessage(*Object, Message);
    return true;
}

}  // namespace game

using game::FullScreenTouch;
ENGINE_REGISTER_COMPONENT(FullScreenTouch);
