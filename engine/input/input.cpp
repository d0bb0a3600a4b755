/*
 * Keeps the pointer, key and gamepad state of one frame. The feeding calls change what is held and
 * also note edges, meaning presses and releases that count for this frame only. BeginFrame wipes
 * those edges, so it has to run before the new events of a frame are fed, or they would be lost.
 * Feeding calls also pass the event to the recorder while recording is on; for mouse, keys and
 * pad, repeats that change nothing are dropped before that.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/input/input_recorder.h"

namespace engine {

static bool Has(const std::vector<std::string>& v, const std::string& k) {
    return std::find(v.begin(), v.end(), k) != v.end();
}

// Edges are added only on a real change, so key repeats give no second press. A press and release
// within one frame leaves the name in both down and up but not in held, so a quick tap can still
// be seen.
void Input::Held::Set(const std::string& name, bool pressed) {
    bool isHeld = Has(held, name);
    if (pressed && !isHeld) {
        held.push_back(name);
        down.push_back(name);
    } else if (!pressed && isHeld) {
        held.erase(std::find(held.begin(), held.end(), name));
        up.push_back(name);
    }
}

bool Input::GetMouseButton(int b) const { return b >= 0 && b < 3 && mMouse[b]; }
bool Input::GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && mMouseDown[b]; }
bool Input::GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && mMouseUp[b]; }
bool Input::GetKey(const std::string& k) const { return Has(mKeys.held, k); }
bool Input::GetKeyDown(const std::string& k) const { return Has(mKeys.down, k); }
bool Input::GetKeyUp(const std::string& k) const { return Has(mKeys.up, k); }
bool Input::GetPadButton(const std::string& b) const { return Has(mPad.held, b); }
bool Input::GetPadButtonDown(const std::string& b) const { return Has(mPad.down, b); }
bool Input::GetPadButtonUp(const std::string& b) const { return Has(mPad.up, b); }

float Input::GetPadAxis(const std::string& axis) const {
    // An axis enters the list with its first nonzero value; until then it reads 0.
    for (auto& [name, v] : mAxes)
        if (name == axis) return v;
    return 0;
}

bool Input::NavigateDown(NavDirection d) const {
    // Both tables are indexed by NavDirection and must keep its order: Left is 2, which picks
    // "left" and "dpleft".
    static const char* const kKeys[] = {"up", "down", "left", "right"};
    static const char* const kCross[] = {"dpup", "dpdown", "dpleft", "dpright"};
    const int i = int(d);
    return GetKeyDown(kKeys[i]) || GetPadButtonDown(kCross[i]) || mStickNav[i];
}

void Input::BeginFrame() {
    // Ended and canceled touches are removed here and not when they end, so game code has one
    // frame in which to see them.
    mTouches.erase(std::remove_if(mTouches.begin(), mTouches.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   mTouches.end());
    for (auto& t : mTouches) {
        // Surviving touches start as Stationary; a TouchMove later in the frame turns them into
        // Moved.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    for (int i = 0; i < 3; ++i) mMouseDown[i] = mMouseUp[i] = false;
    mKeys.ClearEdges();
    mPad.ClearEdges();
    mPadLost = false;
    for (bool& s : mStickNav) s = false;
}

void Input::TouchDown(int id, Vector2 pos) {
    if (auto* r = Recorder()) r->Touch(0, id, pos);
    // An id already in the list is restarted in place, so there is never more than one touch per
    // finger.
    for (auto& t : mTouches)
        if (t.fingerId == id) {
            t.phase = TouchPhase::Began;
            t.deltaPosition = pos - t.position;
            t.position = pos;
            return;
        }
    mTouches.push_back({id, pos, {0, 0}, TouchPhase::Began});
}

void Input::TouchMove(int id, Vector2 pos) {
    if (auto* r = Recorder()) r->Touch(1, id, pos);
    for (auto& t : mTouches)
        if (t.fingerId == id) {
            // Deltas add up over all events of a frame: moves from 10 to 13 and on to 18 give 8.
            t.deltaPosition += pos - t.position;
            t.position = pos;
            // A touch that moves in its first frame stays Began. As Moved it would go to
            // TouchRouter::Held without having been captured, and the button would never be
            // pressed.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            return;
        }
}

void Input::TouchUp(int id, Vector2 pos) {
    if (auto* r = Recorder()) r->Touch(2, id, pos);
    for (auto& t : mTouches)
        if (t.fingerId == id) {
            t.deltaPosition += pos - t.position;
            t.position = pos;
            t.phase = TouchPhase::Ended;
            return;
        }
}

void Input::SetMousePosition(Vector2 pos) {
    if (pos == mMousePosition) return;
    if (auto* r = Recorder()) r->MouseMove(pos);
    mMousePosition = pos;
}

void Input::MouseButton(int b, bool down) {
    if (b < 0 || b >= 3) return;
    if (down == mMouse[b]) return;
    // The recorder gets the stored position, so SetMousePosition has to be called before the
    // button event for the two to match.
    if (auto* r = Recorder()) r->MouseButton(b, down, mMousePosition);
    if (down) mMouseDown[b] = true;
    if (!down) mMouseUp[b] = true;
    mMouse[b] = down;
}

void Input::Key(const std::string& k, bool down) {
    if (down == GetKey(k)) return;
    if (auto* r = Recorder()) r->Key(k, down);
    mKeys.Set(k, down);
}

void Input::PadConnection(bool connected) {
    if (connected == mPadConnected) return;
    if (auto* r = Recorder()) r->PadConnection(connected);
    mPadConnected = connected;
    if (connected) return;
    // An unplugged pad lets go of everything it held, as its own releases would.
    const bool wasRecording = recording;
    recording = false;
    // Iterates over a copy because Set erases from held. It calls Set directly since PadButton
    // already ignores everything now that mPadConnected is false. The releases show up as normal
    // up edges.
    for (std::string b : std::vector<std::string>(mPad.held)) mPad.Set(b, false);
    mAxes.clear();
    recording = wasRecording;
    mPadLost = true;
}

void Input::PadButton(const std::string& b, bool down) {
    if (!mPadConnected || down == GetPadButton(b)) return;
    if (auto* r = Recorder()) r->PadButton(b, down);
    mPad.Set(b, down);
}

void Input::PadAxis(const std::string& axis, float value) {
    if (!mPadConnected) return;
    value = std::clamp(value, -1.0f, 1.0f);
    float* slot = nullptr;
    for (auto& [name, v] : mAxes)
        if (name == axis) slot = &v;
    // A new axis starts at 0, so a first value of 0.8 counts as a push from rest. The pointer is
    // taken after push_back, which may move the elements.
    if (!slot) {
        mAxes.push_back({axis, 0.0f});
        slot = &mAxes.back().second;
    }
    if (*slot == value) return;
    if (auto* r = Recorder()) r->PadAxis(axis, value);
    // A stick pushed past half way moves a menu's focus once, as a press of the cross would.
    constexpr float kNav = 0.5f;
    // Compares the old value with the new one, so *slot must be overwritten only afterwards. Going
    // from 0.3 to 0.6 sets Right once; 0.6 to 0.9 does nothing, and the stick has to fall below
    // 0.5 before it can trigger again.
    if (axis == "leftx") {
        if (value >= kNav && *slot < kNav) mStickNav[int(NavDirection::Right)] = true;
        if (value <= -kNav && *slot > -kNav) mStickNav[int(NavDirection::Left)] = true;
    } else if (axis == "lefty") {
        if (value >= kNav && *slot < kNav) mStickNav[int(NavDirection::Up)] = true;
        if (value <= -kNav && *slot > -kNav) mStickNav[int(NavDirection::Down)] = true;
    }
    *slot = value;
}

// Drops everything without up edges, so nothing looks like a normal release. TouchRouter notices
// that its fingers are gone and cancels their buttons. The mouse position and the pad connection
// are kept, and a later release of a key that was held is ignored as no change.
void Input::Clear() {
    if (auto* r = Recorder()) r->Clear();
    mTouches.clear();
    for (int i = 0; i < 3; ++i) mMouse[i] = mMouseDown[i] = mMouseUp[i] = false;
    mKeys = Held{};
    mPad = Held{};
    mAxes.clear();
}

}  // namespace engine
