#include "game/actors/trigger_message.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace game {

void TriggerMessage::Reflect(engine::TypeInfo<TriggerMessage>& t) {
    t.Field("tag", &TriggerMessage::tag);
    t.Field("target", &TriggerMessage::target);
    t.Field("methodName", &TriggerMessage::methodName);
}

void TriggerMessage::Start() {
    // A name that reaches nothing is a designer mistake: say so now, not at the first touch.
    world().CheckMessageTarget(target ? target.get() : &gameObject(), methodName, "TriggerMessage.methodName");
}

void TriggerMessage::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(tag)) return;
    world().SendMessage(target ? *target : gameObject(), methodName);
}

ENGINE_REGISTER_COMPONENT(TriggerMessage);

}  // namespace game
