/*
 * Maps each integer event type to a list of handlers and calls them directly when an event is
 * posted. AddHandler creates a type's entry on first use and RemoveHandler erases it once empty,
 * so a missing entry means that nobody listens.
 */
#include "game/core/event_manager.h"

#include <algorithm>

namespace game {

void EventManager::Awake() {
    if (!ClaimInstanceOrDestroy()) return;
    mEventTable.reserve(DefaultTableSize);
    world().DontDestroyOnLoad(gameObject());
}

bool EventManager::AddHandler(int eventType, const EventHandler& handler) {
    mEventTable[eventType].push_back(handler);
    return true;
}

bool EventManager::RemoveHandler(int eventType, const EventHandler& handler) {
    auto it = mEventTable.find(eventType);
    if (it == mEventTable.end()) {
        world().log().Error(std::to_string(eventType) + " is not exist.");
        return false;
    }
    auto& list = it->second;
    // Searching from the end removes the newest duplicate: A, B, A becomes A, B. The base of the
    // next reverse iterator points at the element found. A handler that is not in the list still
    // gives true.
    auto last = std::find(list.rbegin(), list.rend(), handler);
    if (last != list.rend()) list.erase(std::next(last).base());
    if (list.empty()) mEventTable.erase(it);
    return true;
}

bool EventManager::TriggerEvent(BaseEventData& eventData) {
    auto it = mEventTable.find(eventData.Type());
    if (it == mEventTable.end()) {
        world().log().Info("no listener EventType." + eventData.TypeName());
        return false;
    }
    // Handlers may add or remove handlers; this post goes through the list as it was.
    const std::vector<EventHandler> handlers = it->second;
    // Stays false if every handler's object is gone. A handler removed during the post is still
    // called while its object lives.
    bool result = false;
    for (const auto& h : handlers)
        if (h.Alive()) result = h(eventData);
    return result;
}

size_t EventManager::HandlerCount(int eventType) const {
    auto it = mEventTable.find(eventType);
    return it == mEventTable.end() ? 0 : it->second.size();
}

}  // namespace game

using game::EventManager;
ENGINE_REGISTER_COMPONENT(EventManager);
