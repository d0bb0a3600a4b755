#pragma once
// Routes pointer input to GUI buttons: each new touch goes to the topmost touchable button under
// it (higher sorting layer, then higher order, then nearer: smaller z), and stays with that
// button until it ends. On desktop without touches the primary mouse button is one more touch.
#include <map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class GuiSystem;
class GuiCamera;
class Button;

class TouchRouter {
  public:
    explicit TouchRouter(GuiSystem& gui) : mGui(gui) {}

    // Id the mouse's touch goes by.
    static constexpr int kMouseId = -1;

    // One frame of input from the world's Input, mapped through `camera`.
    void Route(GuiCamera& camera, float dt);
    // The topmost touchable button whose hit box holds `gui` (GUI units); null when none.
    Button* HitTest(Vector2 gui);
    // Number of touches currently held by a button.
    int Captured() const { return int(mCaptured.size()); }

  private:
    void Began(GuiCamera& camera, int id, Vector2 screen);
    void Held(GuiCamera& camera, int id, Vector2 screen, float dt);
    void Ended(GuiCamera& camera, int id, Vector2 screen, bool canceled);

    GuiSystem& mGui;
    std::map<int, Ref<Button>> mCaptured;
};

}  // namespace engine
