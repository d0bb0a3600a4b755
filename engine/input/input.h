#pragma once
// Input state of a world for the current frame. Screen positions are pixels of the drawable with
// the origin at the bottom-left and y up. A platform feed (SDL events) or a script player writes
// it between frames; game code only reads it.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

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
    // Escape on desktop, the system back key on phones.
    bool BackKeyDown() const { return GetKeyDown("escape"); }

    // True when the mouse drives touches (the emulated phone platforms).
    bool mouseMakesTouches = false;

    // ---- feeding (platform layer and scripts) ----
    // Call once at the start of a frame: ends last frame's Ended touches, turns Began into
    // Moved/Stationary, clears the per-frame edges.
    void BeginFrame();
    void TouchDown(int id, Vector2 pos);
    void TouchMove(int id, Vector2 pos);
    void TouchUp(int id, Vector2 pos);
    void SetMousePosition(Vector2 pos) { mMousePosition = pos; }
    void MouseButton(int button, bool down);
    void Key(const std::string& key, bool down);
    void Clear();

private:
    std::vector<Touch> mTouches;
    Vector2 mMousePosition{0, 0};
    bool mMouse[3] = {false, false, false};
    bool mMouseDown[3] = {false, false, false};
    bool mMouseUp[3] = {false, false, false};
    std::vector<std::string> mKeys, mKeysDown, mKeysUp;
};

}  // namespace engine
