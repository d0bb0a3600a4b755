#include "game/core/event_executer.h"

#include "game/core/event_manager.h"

namespace game {

void EventExecuter::Exec() {
    if (_ClickEventArray.empty()) return;
    EventManager* bus = EventManager::Instance(world());
    if (!bus) return;
    // Copied: a handler may destroy this object or change the list.
    auto events = _ClickEventArray;
    for (auto& e : events)
        if (EventDataComponent* d = e.get()) bus->TriggerEvent(*d);
}

void EventExecuter::Reflect(engine::TypeInfo<EventExecuter>& t) {
    t.Field("_ClickEventArray", &EventExecuter::_ClickEventArray);
    t.Method("Exec", &EventExecuter::Exec);
}

}  // namespace game

using game::EventExecuter;
ENGINE_REGISTER_COMPONENT(EventExecuter);
