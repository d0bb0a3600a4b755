#pragma once
// EventExecuter: posts a list of events when a button calls Exec.
#include <vector>

#include "game/core/event_data_component.h"

namespace game {

class EventExecuter final : public engine::Behaviour {
  public:
    std::vector<engine::Ref<EventDataComponent>> _ClickEventArray;

    void Exec();

    static void Reflect(engine::TypeInfo<EventExecuter>& t);
};

}  // namespace game
