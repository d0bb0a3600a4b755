#pragma once
// One finger the game's own hands move (the bot, the keys and the gamepad): touch 0 as on a
// phone, and on the desktop the mouse as well, as a touch screen's first finger is.
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class World;
}

namespace game {

class ShotAreaButton;

struct VirtualFinger {
    bool down = false;
    engine::Vector2 at{0, 0};  // screen pixels, origin bottom-left, y up

    // kind: 0 down, 1 move, 2 up.
    void Touch(engine::World& world, int kind, engine::Vector2 pos);
};

// The throw pad's knob on the screen and the pad's half size in pixels, while the pad is shown.
// `pad` caches the pad between calls.
bool ThrowPadOnScreen(engine::World& world, engine::Ref<ShotAreaButton>& pad, engine::Vector2& knob,
                      engine::Vector2& half);

}  // namespace game
