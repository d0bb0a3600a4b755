#pragma once
// Keys and the gamepad on the GUI: a visible focus that the arrow keys (the pad's cross, the
// left stick) move between the buttons of the top window, Enter (pad A) pressing the focused
// one as a tap would, and the one owner of the back key (Escape, the phones' back key, pad B).
//
// The top window's buttons are the touchable ones a tap at their centre would reach (so a
// window's backdrop hides everything under it) that do something when pressed and are not
// marked `focusable: false`. The focus shows once a key moves or presses it and hides when the
// screen is touched or clicked.
//
// The back key presses the topmost uncovered button marked `backKey: true` (a window's close or
// cancel); with none, the newest live handler added here takes it (the quit dialog of a menu
// scene, the stage's HUD), so one press reaches one window only.
//
// Settings (section "gui"): "focusSprite" (a plain sprite the frame is drawn from; none: no
// frame), "focusColor" [r, g, b, a], "focusWidth" (GUI units).
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Button;
class Component;
class GameObject;
class GuiCamera;
class GuiSystem;
enum class NavDirection;

class KeyNavigator {
  public:
    explicit KeyNavigator(GuiSystem& gui);

    // Once per frame, after the touches were routed.
    void Step(GuiCamera& camera);

    // Returns true when it took the back key. Skipped once `owner` is gone or inactive.
    using BackHandler = std::function<bool()>;
    int AddBackHandler(BackHandler handler, Component* owner);
    void RemoveBackHandler(int id);

    // The buttons the focus moves between now, and the focused one (null: none).
    std::vector<Button*> Candidates();
    Button* Focused() const { return mFocus.get(); }
    bool FocusShown() const { return mShown && mFocus; }

    // Id the key presses go to buttons by (touch ids are 0 and up, the mouse -1).
    static constexpr int kKeyId = -2;

  private:
    void Back(GuiCamera& camera);
    void Click(Button& b, GuiCamera& camera);
    Button* First(const std::vector<Button*>& candidates) const;
    Button* Nearest(const std::vector<Button*>& candidates, NavDirection d) const;
    void DrawFrame(GuiCamera& camera);
    bool Uncovered(Button& b);

    struct Handler {
        int id;
        BackHandler fn;
        Ref<Component> owner;
    };
    GuiSystem& mGui;
    std::vector<Handler> mHandlers;
    int mNextId = 1;
    Ref<Button> mFocus;
    bool mShown = false;
    bool mBackHeld = false;
    Ref<GameObject> mFrame;  // the focus frame's bars
};

}  // namespace engine
