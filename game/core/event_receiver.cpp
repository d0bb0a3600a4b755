/*
 * Routes events to named methods of this object. Start lower-cases each entry's event name and
 * binds RecieveEvent under its hash; RecieveEvent compares an arriving event's type with the
 * entries and sends each match's method name to the object. OnDestroy rebuilds the same bindings
 * to remove them, so the entries must stay unchanged in between.
 */
#include "game/core/event_receiver.h"

#include "game/core/event_manager.h"

namespace game {

void EventReceiver::Start() {
    for (auto& info : _RecieveInfoArray) {
        if (!EventManager::IsAlive(world())) continue;
        info.ToLower();
        EventManager::Instance(world())->AddHandler(info.Type(),
                                                    EventHandler::Bind(this, &EventReceiver::RecieveEvent));
        mSubscribed = true;
    }
    // Names that reach nothing are designer mistakes: say so once, now.
    for (auto& info : _RecieveInfoArray)
        world().CheckMessageTarget(&gameObject(), info.MethodName(), "EventReceiver._MethodName");
}

void EventReceiver::OnDestroy() {
    // Still false when Start found no live manager: nothing was bound.
    if (!mSubscribed) return;
    for (auto& info : _RecieveInfoArray) {
        if (!EventManager::IsAlive(world())) continue;
        EventManager::Instance(world())->RemoveHandler(
            info.Type(), EventHandler::Bind(this, &EventReceiver::RecieveEvent));
    }
    mSubscribed = false;
}

bool EventReceiver::RecieveEvent(BaseEventData& eventData) {
    const int type = eventData.Type();
    for (auto& info : _RecieveInfoArray) {
        if (info.Type() != type) continue;
        // Tested per entry, so a method that deactivates the object silences the entries after it.
        if (!gameObject().activeInHierarchy()) continue;
        world().SendMessage(gameObject(), info.MethodName());
    }
    return true;
}

void EventReceiver::Reflect(engine::TypeInfo<EventReceiver>& t) {
    t.Field("_RecieveInfoArray", &EventReceiver::_RecieveInfoArray);
}

}  // namespace game

using game::EventReceiver;
ENGINE_REGISTER_COMPONENT(EventReceiver);
