#pragma once
// EventReceiver: turns events into calls of named methods on its own scene object. Subscribes
// once per entry before its first frame and unsubscribes when destroyed.
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/core/event_types.h"

namespace game {

struct EventRecieveInfo {
    std::string _EventType;
    std::string _MethodName;

    void ToLower() { _EventType = ToLowerName(_EventType); }
    int Type() const { return EventTypeHash(_EventType); }
    const std::string& MethodName() const { return _MethodName; }

    static void Reflect(engine::RecordInfo<EventRecieveInfo>& r) {
        r.Field("_EventType", &EventRecieveInfo::_EventType);
        r.Field("_MethodName", &EventRecieveInfo::_MethodName);
    }
};

class EventReceiver final : public engine::Behaviour {
  public:
    std::vector<EventRecieveInfo> _RecieveInfoArray;

    void Start() override;
    void OnDestroy() override;
    // Calls each matching entry's method while this object is active; always true.
    bool RecieveEvent(BaseEventData& eventData);

    static void Reflect(engine::TypeInfo<EventReceiver>& t);

  private:
    bool mSubscribed = false;
};

}  // namespace game
