#pragma once
// FrameProbe: the run summary's "perf" figures. It takes the time at the start of every frame
// (as the world's input feed, ahead of the bot when one plays), after the last physics step,
// after the scripts' Update and the sequences, tweens and animation, and after the last drawing,
// and keeps the mean and the worst of each phase in milliseconds of wall time on the main thread.
//   physics: the fixed steps (Bullet, FixedUpdate, contact callbacks)
//   scripts: Update, sequences, tweens, animation
//   render:  LateUpdate (cameras) and the 3D and GUI drawing
// Frame time is from the start of the frame to the end of its drawing; the interval between
// frame starts (which adds presenting, event polling and end-of-frame clean-up) gives the rate.
#include <chrono>
#include <memory>

#include "engine/core/service.h"
#include "engine/input/input_script.h"

namespace game {

class MenuBot;

class FrameProbe final : public engine::InputFeed, public engine::Subsystem {
  public:
    using Clock = std::chrono::steady_clock;

    void Feed(engine::World& world, float dt) override;
    void FixedStep(engine::World& world, float dt) override;
    void LateFrame(engine::World& world, engine::FramePhase phase) override;
    void Render(engine::World& world) override;

    void SetBot(std::unique_ptr<MenuBot> bot);
    MenuBot* Bot() const { return mBot.get(); }

    struct Stat {
        double sum = 0, worst = 0;
        void Add(double ms) {
            sum += ms;
            worst = std::max(worst, ms);
        }
    };
    long Frames() const { return mFrames; }
    const Stat& FrameStat() const { return mFrame; }

  private:
    void Publish(engine::World& world);
    std::unique_ptr<MenuBot> mBot;
    Clock::time_point mStart{}, mFixedEnd{}, mScriptsEnd{}, mLastStart{};
    Clock::time_point mFirstFrame{};
    bool mPlacedLast = false;
    bool mInFrame = false, mHadFixed = false, mHaveLast = false;
    long mFrames = 0;
    Stat mFrame, mPhysics, mScripts, mRender, mInterval;
    double mBotMs = 0;
};

// Installs the probe (and the bot, with --bot) into a world for a run.
void InstallFrameProbe(engine::World& world, bool bot, uint32_t seed, float skill, int courses = 1);

}  // namespace game
