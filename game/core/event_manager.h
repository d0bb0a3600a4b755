#pragma once
// EventManager: the event bus. Handlers subscribe to an integer event type; posting an event calls
// every handler of its type in subscription order, synchronously. Survives scene changes; a later
// copy destroys itself. Scene objects must remove their handlers when they are destroyed.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "game/core/event_types.h"
#include "game/core/singleton_behaviour.h"

namespace game {

// A callback on an object. Two handlers are equal when they call the same method on the same
// object. A handler whose engine object has been destroyed is skipped, never called.
class EventHandler {
  public:
    template <class C>
    static EventHandler Bind(C* object, bool (C::*method)(BaseEventData&)) {
        static_assert(sizeof(method) <= sizeof(MethodBytes), "member pointer too large");
        EventHandler h;
        h.mObject = object;
        h.mClass = std::type_index(typeid(C));
        std::memcpy(h.mMethod.data(), &method, sizeof(method));
        h.mFn = [object, method](BaseEventData& e) { return (object->*method)(e); };
        if constexpr (std::is_base_of_v<engine::Object, C>) h.mLife = object->Life();
        return h;
    }
    bool operator==(const EventHandler& o) const {
        return mObject == o.mObject && mClass == o.mClass && mMethod == o.mMethod;
    }
    bool Alive() const { return !mLife || mLife->alive; }
    bool operator()(BaseEventData& e) const { return mFn(e); }

  private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    EventHandler() = default;
    const void* mObject = nullptr;
    std::type_index mClass = typeid(void);
    MethodBytes mMethod{};
    std::function<bool(BaseEventData&)> mFn;
    std::shared_ptr<const engine::LifeToken> mLife;
};

class EventManager final : public SingletonBehaviour<EventManager> {
  public:
    static constexpr int DefaultTableSize = 128;
    using HandleEvent = EventHandler;

    std::unordered_map<int, std::vector<EventHandler>> mEventTable;

    void Awake() override;

    // Appends the handler to the type's list (the same handler may be there more than once).
    bool AddHandler(int eventType, const EventHandler& handler);
    // Removes the last equal handler; false (and an error) when the type has no entry.
    bool RemoveHandler(int eventType, const EventHandler& handler);
    // Calls the type's handlers as they were when the post began; the last one's result.
    bool TriggerEvent(BaseEventData& eventData);

    size_t HandlerCount(int eventType) const;

    static void Reflect(engine::TypeInfo<EventManager>&) {}
};

}  // namespace game
