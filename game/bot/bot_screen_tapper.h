#pragma once
// BotScreenTapper: what the bot does on the screens around a throw: it dismisses the mission card
// over the fly-over and presses through the result screen (OK, the bonus window, the release
// window), tapping each button where a person would, never calling the game directly.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class World;
class Button;
}  // namespace engine

namespace game {

class BotScreenTapper {
  public:
    // kind: 0 down, 1 move, 2 up; pos in screen pixels, origin bottom-left.
    using TouchFn = std::function<void(int kind, engine::Vector2 pos)>;

    // Taps the first shown button bound to one of the stage's screen methods. True while such a
    // button is up (it looks, then taps): the caller then leaves the finger alone this frame.
    bool Feed(engine::World& world, float dt, const TouchFn& touch);

    // The last method it pressed ("PressedOK", "CloseBonus", ...); empty before the first.
    const std::string& LastPressed() const { return mLastPressed; }
    // True in the frame whose touch lifts the finger from a button: the game handles that press
    // during this frame.
    bool ReleasedThisFrame() const { return mReleased; }

  private:
    engine::Button* FindButton(engine::World& world, std::string& method);
    // The world's buttons, searched again only when its objects change (it looks every frame).
    std::vector<engine::Button*> mButtons;
    const engine::World* mButtonsOf = nullptr;
    uint64_t mButtonsVersion = 0;
    int mUpIn = -1;       // frames until the finger lifts; -1: no tap under way
    float mWait = 0;      // seconds to look at a screen before tapping
    std::string mPending;
    std::string mLastPressed;
    engine::Vector2 mAt{0, 0};
    bool mReleased = false;
};

}  // namespace game
