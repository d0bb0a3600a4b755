#pragma once
// Base of the event-data objects placed in scenes (named events, the pin-fall event).
#include "engine/core/world.h"
#include "game/core/event_types.h"

namespace game {

class EventDataComponent : public engine::Behaviour, public BaseEventData {};

}  // namespace game
