/*
 * Registers the pin-fall event with the engine as a component type.
 */
#include "game/core/pin_down_event_data.h"

using game::PinDownEventData;
ENGINE_REGISTER_COMPONENT(PinDownEventData);
