/*
 * Turns SDL events into calls on Input. Handle deals with mouse, touch and keyboard events itself
 * and passes the rest to HandlePad, which follows one game controller at a time. Mouse and finger
 * positions go through the caller's ScreenGeometry before they reach Input. A release that lands
 * in the same frame as its press is queued in mPending and delivered by BeginFrame, so BeginFrame
 * has to run before each frame's events.
 */
#include "engine/input/sdl_input_feed.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/input/input.h"

namespace engine {

std::string SdlInputFeed::KeyName(int32_t key) {
    // SDL's own name for this key is "AC Back", which would come out as "ac back".
    if (key == SDLK_AC_BACK) return "escape";
    std::string n = SDL_GetKeyName(SDL_Keycode(key));
    // The cast matters: names are UTF-8, and std::tolower on a negative char is undefined.
    for (auto& ch : n) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return n;
}

SdlInputFeed::~SdlInputFeed() {
    if (mPad) SDL_GameControllerClose(static_cast<SDL_GameController*>(mPad));
}

bool SdlInputFeed::OpenGamepads(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        why = SDL_GetError();
        return false;
    }
    return true;
}

void SdlInputFeed::OpenFirstPad(Input& input) {
    // Stops at the first controller that opens; joysticks without a mapping and pads that fail to
    // open are passed over.
    for (int i = 0; i < SDL_NumJoysticks() && !mPad; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* pad = SDL_GameControllerOpen(i);
        if (!pad) continue;
        mPad = pad;
        // Later events name the pad by instance id, not by the device index used in this loop, so
        // the id is kept for comparing.
        mPadId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        input.PadConnection(true);
    }
}

bool SdlInputFeed::HandlePad(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (!mPad) OpenFirstPad(input);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (e.cdevice.which != mPadId) return true;
            SDL_GameControllerClose(static_cast<SDL_GameController*>(mPad));
            mPad = nullptr;
            mPadId = -1;
            input.PadConnection(false);
            OpenFirstPad(input);  // another pad still plugged in takes over
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (e.cbutton.which != mPadId) return true;
            const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button));
            if (name) input.PadButton(name, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.which != mPadId) return true;
            const auto axis = SDL_GameControllerAxis(e.caxis.axis);
            const char* name = SDL_GameControllerGetStringForAxis(axis);
            if (!name) return true;
            // SDL's range is lopsided: -32768 / 32767 is just under -1, so it is clamped.
            float v = std::max(-1.0f, float(e.caxis.value) / 32767.0f);
            const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
            // Values inside the zone become 0 and the rest are not rescaled: 4915 gives 0, 4916
            // gives about 0.15.
            if (!trigger && std::abs(v) < 0.15f) v = 0;  // a resting stick drifts a little
            if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;  // y up
            input.PadAxis(name, trigger ? std::max(v, 0.0f) : v);
            return true;
        }
        default:
            return false;
    }
}

// Gives a new finger the lowest number no other finger holds: with 0 and 1 down, lifting 0 hands 0
// to the next finger while the other stays 1. Returns -1 for an unknown finger unless create is
// set.
int SdlInputFeed::FingerSlot(int64_t fingerId, bool create) {
    auto it = mFingers.find(fingerId);
    if (it != mFingers.end()) return it->second;
    if (!create) return -1;
    int slot = 0;
    while (std::any_of(mFingers.begin(), mFingers.end(), [&](const auto& kv) { return kv.second == slot; }))
        ++slot;
    mFingers[fingerId] = slot;
    return slot;
}

void SdlInputFeed::BeginFrame(Input& input) {
    std::vector<PendingUp> pending;
    // Taking the list out first leaves mPending empty for the releases of the new frame.
    pending.swap(mPending);
    mTouchesBegun.clear();
    for (bool& b : mButtonsDown) b = false;
    for (const PendingUp& u : pending) {
        if (u.touch >= 0) input.TouchUp(u.touch, u.position);
        if (u.button >= 0) input.MouseButton(u.button, false);
    }
}

bool SdlInputFeed::Handle(const SDL_Event& e, Input& input, const ScreenGeometry& g) {
    auto touchDown = [&](int id, Vector2 p) {
        input.TouchDown(id, p);
        mTouchesBegun.push_back(id);
    };
    auto touchUp = [&](int id, Vector2 p) {
        // The touch began in this frame: move it to its final position now and keep the release
        // for the next BeginFrame.
        if (std::find(mTouchesBegun.begin(), mTouchesBegun.end(), id) != mTouchesBegun.end()) {
            input.TouchMove(id, p);
            mPending.push_back({id, -1, p});
        } else {
            input.TouchUp(id, p);
        }
    };
    auto mouse = [&](int x, int y) {
        // In a 400x300 window with an 800x600 drawable, mouse (100, 50) becomes (200, 599 - 100 =
        // 499) before the fit. The max avoids a division by zero.
        float sx = float(g.drawableWidth) / float(std::max(g.windowWidth, 1));
        float sy = float(g.drawableHeight) / float(std::max(g.windowHeight, 1));
        return g.fit.ToLayout(Vector2(float(x) * sx, float(g.drawableHeight - 1) - float(y) * sy));
    };
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            // SDL also makes mouse events from real fingers; phones take the fingers instead.
            if (e.motion.which == SDL_TOUCH_MOUSEID && input.mouseMakesTouches) return true;
            Vector2 p = mouse(e.motion.x, e.motion.y);
            input.SetMousePosition(p);
            if (input.mouseMakesTouches && mMouseTouch) input.TouchMove(0, p);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID && input.mouseMakesTouches) return true;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Any button besides left and right shares index 2, which keeps b inside mButtonsDown.
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            Vector2 p = mouse(e.button.x, e.button.y);
            input.SetMousePosition(p);
            if (down) {
                input.MouseButton(b, true);
                mButtonsDown[b] = true;
            } else if (mButtonsDown[b]) {
                mPending.push_back({-1, b, p});
            } else {
                input.MouseButton(b, false);
            }
            if (input.mouseMakesTouches && b == 0) {
                if (down && !mMouseTouch) touchDown(0, p);
                if (!down && mMouseTouch) touchUp(0, p);
                mMouseTouch = down;
            }
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // ours come from the mouse above
            Vector2 p = g.fit.ToLayout(
                Vector2(e.tfinger.x * float(g.drawableWidth), (1.0f - e.tfinger.y) * float(g.drawableHeight)));
            // Only a landing finger may claim a slot; motion or release of an unknown one gets -1
            // and is dropped.
            int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) return true;
            if (e.type == SDL_FINGERDOWN)
                touchDown(slot, p);
            else if (e.type == SDL_FINGERMOTION)
                input.TouchMove(slot, p);
            else {
                touchUp(slot, p);
                mFingers.erase(e.tfinger.fingerId);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Holding a key makes SDL send repeated presses; Input sees just the first.
            if (e.key.repeat) return true;
            input.Key(KeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            return true;
        default:
            return HandlePad(e, input);
    }
}

}  // namespace engine
