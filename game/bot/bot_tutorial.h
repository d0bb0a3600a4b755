#pragma once
// BotTutorial: how the bot goes through the tutorial. It reads each window as a person would
// (waits until the window takes touches, then a moment more) and touches it, page by page; on the
// practice window, which takes no touches, it leaves the turn to the bot's throw. Told to skip,
// it presses the skip button on the first window instead.
#include <functional>

#include "engine/core/math.h"

namespace engine {
class World;
}

namespace game {

class BotTutorial {
  public:
    using TouchFn = std::function<void(int kind, engine::Vector2 pos)>;

    bool skipTutorial = false;

    // True while the tutorial holds the screen (a window that takes touches is up, or a tap is
    // under way): the caller then leaves the finger alone this frame.
    bool Feed(engine::World& world, float dt, const TouchFn& touch);

    int WindowsTouched() const { return mTouched; }
    bool Skipped() const { return mSkipped; }

  private:
    int mUpIn = -1;    // frames until the finger lifts; -1: no tap under way
    float mRead = 0;   // seconds spent reading the shown window
    int mTouched = 0;
    bool mSkipped = false;
    engine::Vector2 mAt{0, 0};
};

}  // namespace game
