#include "engine/input/input.h"

#include <algorithm>

namespace engine {

static bool Has(const std::vector<std::string>& v, const std::string& k) {
    return std::find(v.begin(), v.end(), k) != v.end();
}

bool Input::GetMouseButton(int b) const { return b >= 0 && b < 3 && mMouse[b]; }
bool Input::GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && mMouseDown[b]; }
bool Input::GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && mMouseUp[b]; }
bool Input::GetKey(const std::string& k) const { return Has(mKeys, k); }
bool Input::GetKeyDown(const std::string& k) const { return Has(mKeysDown, k); }
bool Input::GetKeyUp(const std::string& k) const { return Has(mKeysUp, k); }

void Input::BeginFrame() {
    mTouches.erase(std::remove_if(mTouches.begin(), mTouches.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   mTouches.end());
    for (auto& t : mTouches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    for (int i = 0; i < 3; ++i) mMouseDown[i] = mMouseUp[i] = false;
    mKeysDown.clear();
    mKeysUp.clear();
}

void Input::TouchDown(int id, Vector2 pos) {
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
    for (auto& t : mTouches)
        if (t.fingerId == id) {
            t.deltaPosition += pos - t.position;
            t.position = pos;
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            return;
        }
}

void Input::TouchUp(int id, Vector2 pos) {
    for (auto& t : mTouches)
        if (t.fingerId == id) {
            t.deltaPosition += pos - t.position;
            t.position = pos;
            t.phase = TouchPhase::Ended;
            return;
        }
}

void Input::MouseButton(int b, bool down) {
    if (b < 0 || b >= 3) return;
    if (down && !mMouse[b]) mMouseDown[b] = true;
    if (!down && mMouse[b]) mMouseUp[b] = true;
    mMouse[b] = down;
}

void Input::Key(const std::string& k, bool down) {
    bool held = Has(mKeys, k);
    if (down && !held) {
        mKeys.push_back(k);
        mKeysDown.push_back(k);
    } else if (!down && held) {
        mKeys.erase(std::find(mKeys.begin(), mKeys.end(), k));
        mKeysUp.push_back(k);
    }
}

void Input::Clear() {
    mTouches.clear();
    for (int i = 0; i < 3; ++i) mMouse[i] = mMouseDown[i] = mMouseUp[i] = false;
    mKeys.clear();
    mKeysDown.clear();
    mKeysUp.clear();
}

}  // namespace engine
