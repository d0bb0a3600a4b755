#pragma once
// Input state of a world for the current frame. Screen positions are pixels of the drawable with
// the origin at the bottom-left and y up. A platform feed (SDL events) or a script player writes
// it between frames; game code only reads it.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class InputRecorder;

// The directions the menus move their focus in.
enum class NavDirection { Up, Down, Left, Right };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

// Key names: SDL key names in lower case ("escape", "space", "a", "f11", "return"...).
class Input {
public:
    int touchCount() const { return int(mTouches.size()); }
    const Touch& GetTouch(int i) const { return mTouches.at(size_t(i)); }
    const std::vector<Touch>& touches() const { return mTouches; }

    Vector2 mousePosition() const { return mMousePosition; }
    bool GetMouseButton(int button) const;      // held (0 = primary)
    bool GetMouseButtonDown(int button) const;  // pressed this frame
    bool GetMouseButtonUp(int button) const;    // released this frame

    bool GetKey(const std::string& key) const;
    bool GetKeyDown(const std::string& key) const;
    bool GetKeyUp(const std::string& key) const;

    // The gamepad (the first one connected). Buttons by SDL's game-controller names: "a", "b",
    // "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder",
    // "rightshoulder", "dpup", "dpdown", "dpleft", "dpright". Axes "leftx", "lefty", "rightx",
    // "righty" in -1..1 with y up (a stick pushed forward is +1), "lefttrigger" and
    // "righttrigger" in 0..1. A missing pad reads all zero.
    bool GamepadConnected() const { return mPadConnected; }
    bool GamepadLost() const { return mPadLost; }  // unplugged this frame
    bool GetPadButton(const std::string& button) const;
    bool GetPadButtonDown(const std::string& button) const;
    bool GetPadButtonUp(const std::string& button) const;
    float GetPadAxis(const std::string& axis) const;

    // What the menus read, whatever the device.
    // Escape on desktop, the system back key on phones, B on a gamepad.
    bool BackKeyDown() const { return GetKeyDown("escape") || GetPadButtonDown("b"); }
    // Return or the keypad's Enter, A on a gamepad.
    bool SubmitDown() const { return GetKeyDown("return") || GetKeyDown("keypad enter") || GetPadButtonDown("a"); }
    // An arrow key, the pad's cross, or the left stick pushed past half way, this frame.
    bool NavigateDown(NavDirection d) const;
    // Any key or pad button pressed this frame (a player who has come back to the controls).
    bool AnyControlDown() const { return !mKeys.down.empty() || !mPad.down.empty(); }

    // True when the mouse drives touches (the emulated phone platforms).
    bool mouseMakesTouches = false;

    // ---- feeding (platform layer and scripts) ----
    // Call once at the start of a frame: ends last frame's Ended touches, turns Began into
    // Moved/Stationary, clears the per-frame edges.
    void BeginFrame();
    void TouchDown(int id, Vector2 pos);
    void TouchMove(int id, Vector2 pos);
    void TouchUp(int id, Vector2 pos);
    void SetMousePosition(Vector2 pos);
    void MouseButton(int button, bool down);
    void Key(const std::string& key, bool down);
    // A pad plugged in (true) or unplugged (false: its buttons and axes let go).
    void PadConnection(bool connected);
    void PadButton(const std::string& button, bool down);
    void PadAxis(const std::string& axis, float value);
    void Clear();

    // Every feeding call from here on is also told to `recorder` (null: none) while
    // `recording` is true; the recorder outlives its use here.
    void SetRecorder(InputRecorder* recorder) { mRecorder = recorder; }
    bool recording = true;

private:
    struct Held {
        std::vector<std::string> held, down, up;
        void Set(const std::string& name, bool pressed);
        void ClearEdges() { down.clear(), up.clear(); }
    };
    InputRecorder* Recorder() const { return recording ? mRecorder : nullptr; }
    std::vector<Touch> mTouches;
    Vector2 mMousePosition{0, 0};
    bool mMouse[3] = {false, false, false};
    bool mMouseDown[3] = {false, false, false};
    bool mMouseUp[3] = {false, false, false};
    Held mKeys, mPad;
    std::vector<std::pair<std::string, float>> mAxes;
    bool mPadConnected = false, mPadLost = false;
    bool mStickNav[4] = {false, false, false, false};  // the left stick crossed half way this frame
    InputRecorder* mRecorder = nullptr;
};

}  // namespace engine
