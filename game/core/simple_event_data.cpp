/*
 * Registers the scene-named event with the engine as a component type.
 */
#include "game/core/simple_event_data.h"

using game::SimpleEventData;
ENGINE_REGISTER_COMPONENT(SimpleEventData);
