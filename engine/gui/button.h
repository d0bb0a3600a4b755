#pragma once
// Button: a touch target of the GUI. Its hit box is, in order: its own hitBoxSize (GUI units,
// when non-zero), a BoxCollider on the object (center and size), or the Sprite's bounds.
// Events, as classic toolkits report them:
//   down      the touch starts on the button (topmost enabled, active button under the finger)
//   autoFire  while held: first after autoFireDelay, then every autoFireInterval (real time)
//   up        the touch ends, over the button or not
//   click     after up, when the touch ended over the button
// A touch stays with its button until released. C++ code subscribes to the events; designers set
// targetObject and method names that are called through SendMessage (no argument).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/gui/gui_bounds.h"

namespace engine {

class Button;

// Subscribers are skipped once their owner component is destroyed.
class ButtonEvent {
  public:
    using Handler = std::function<void(Button&)>;
    int Subscribe(Handler handler, Component* owner = nullptr);
    void Unsubscribe(int id);
    void Invoke(Button& source);
    size_t Count() const { return mHandlers.size(); }

  private:
    struct Entry {
        int id;
        Handler handler;
        bool owned;
        Ref<Component> owner;
    };
    std::vector<Entry> mHandlers;
    int mNextId = 1;
};

class Button final : public Behaviour {
  public:
    // Designer fields.
    Ref<GameObject> targetObject;
    std::string messageName;          // called on click
    std::string downMessageName;      // called on down
    std::string upMessageName;        // called on up
    std::string autoFireMessageName;  // called on each auto-fire
    bool autoFire = false;
    float autoFireDelay = 0.4f;     // seconds held before the first auto-fire
    float autoFireInterval = 0.1f;  // seconds between auto-fires
    Vector2 hitBoxSize{0, 0};       // GUI units before the transform's scale; 0 x 0: collider or sprite
    Vector2 hitBoxCenter{0, 0};
    bool focusable = true;  // false: the keys' focus passes it by (a pad the game's controls drive)
    bool backKey = false;   // the back key presses it while its window is on top (close, cancel)

    ButtonEvent OnDown, OnUp, OnClick, OnAutoFire;
    // Left and right while the keys' focus is on the button (a slider), instead of moving on.
    ButtonEvent OnNudgeLeft, OnNudgeRight;

    void SetTarget(GameObject* target) { targetObject = Ref<GameObject>(target); }
    bool IsPressed() const { return mPressed; }
    bool IsOver() const { return mOver; }
    int TouchId() const { return mTouchId; }
    Vector2 TouchScreenPosition() const { return mScreenPos; }  // pixels, origin bottom-left
    Vector2 TouchGuiPosition() const { return mGuiPos; }
    // World box the touches are tested against; false when the button has none.
    bool GetHitBounds(GuiBounds& out);
    // Sorting of the button's face (its Sprite, else its TextMesh): layer index, order, depth.
    void SortKey(int& layer, int& order, float& z);
    bool IsTouchable() const;
    // Pressing it does something: a message named or a subscriber (a backdrop has neither).
    bool HasAction() const;

    // Driven by the touch router (and tests that script touches through it).
    void Press(int touchId, Vector2 screen, Vector2 gui);
    void Hold(Vector2 screen, Vector2 gui, bool over, float dt);
    void Release(Vector2 screen, Vector2 gui, bool over, bool canceled);

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    static void Reflect(TypeInfo<Button>& t);

  private:
    void Send(const std::string& method);
    bool mPressed = false;
    bool mOver = false;
    int mTouchId = 0;
    float mHeld = 0;
    float mNextFire = 0;
    Vector2 mScreenPos{0, 0}, mGuiPos{0, 0};
    bool mWarnedNoHitBox = false;
};

}  // namespace engine
