#pragma once
// SimpleEventData: a named event set up in scene data.
#include <string>

#include "game/core/event_data_component.h"

namespace game {

class SimpleEventData final : public EventDataComponent {
  public:
    std::string _EventType;

    void Start() override { _EventType = ToLowerName(_EventType); }
    int Type() const override { return EventTypeHash(_EventType); }
    std::string TypeName() const override { return _EventType; }

    static void Reflect(engine::TypeInfo<SimpleEventData>& t) {
        t.Field("_EventType", &SimpleEventData::_EventType);
    }
};

}  // namespace game
