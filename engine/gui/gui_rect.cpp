/*
 * Registers the rectangle component, whose fields and reflection live in its header.
 */
#include "engine/gui/gui_rect.h"

using engine::GuiRect;
ENGINE_REGISTER_COMPONENT(GuiRect);
