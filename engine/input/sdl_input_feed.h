#pragma once
// SDL events into the world's Input. Positions become pixels of the game's screen with the
// origin at the bottom-left, y up (pixel row 0 is the bottom row): window units to drawable
// pixels, then back through the screen fit of a resized window (a press in a bar lands outside
// 0..width or 0..height). Real fingers are touches on every
// platform (ids 0, 1, ... in order of landing); the mouse is the mouse, and on the emulated
// phones (Input::mouseMakesTouches) its primary button also makes touch 0, as a finger would.
// Escape and the Android back key both arrive as the key "escape".
// Gamepads come through SDL's game-controller layer (its mapping database gives the usual
// layouts one set of names): the first one plugged in is the pad, a second waits until the
// first is unplugged. Sticks are -1..1 with y up and a small dead zone, triggers 0..1.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/screen_fit.h"

union SDL_Event;

namespace engine {

class Input;

struct ScreenGeometry {
    int windowWidth = 1, windowHeight = 1;      // what SDL mouse events are measured in
    int drawableWidth = 1, drawableHeight = 1;  // pixels
    ScreenFit fit;                              // the game's screen in the drawable
};

class SdlInputFeed {
  public:
    ~SdlInputFeed();
    // Starts SDL's game controllers; the pads already plugged in arrive as events. False (and
    // `why`) when the platform has none: the game plays on without a pad.
    bool OpenGamepads(std::string& why);
    // Call right after Input::BeginFrame. A press and release within one frame (a quick tap)
    // would hide the press; the release is held back to this next frame instead.
    void BeginFrame(Input& input);
    // True when the event was an input event (consumed).
    bool Handle(const SDL_Event& e, Input& input, const ScreenGeometry& g);
    // Lower-case SDL key name ("escape", "space", "a", "f11", "return").
    static std::string KeyName(int32_t sdlKey);

  private:
    int FingerSlot(int64_t fingerId, bool create);
    bool HandlePad(const SDL_Event& e, Input& input);
    void OpenFirstPad(Input& input);
    void* mPad = nullptr;  // SDL_GameController
    int32_t mPadId = -1;   // its joystick instance
    std::map<int64_t, int> mFingers;
    bool mMouseTouch = false;
    struct PendingUp {
        int touch;   // -1: none
        int button;  // -1: none
        Vector2 position;
    };
    std::vector<PendingUp> mPending;
    std::vector<int> mTouchesBegun;                // this frame
    bool mButtonsDown[3] = {false, false, false};  // pressed this frame
};

}  // namespace engine
