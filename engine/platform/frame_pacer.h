#pragma once
// Paces a windowed game's frames so an idle screen does not burn the machine: frames start at
// the cap (the display's refresh rate, 60 Hz when the display does not say, or a rate asked
// for; 0 is uncapped) whether or not the driver honours the swap interval, and the wait is a
// sleep, never a spin. While the host reports the picture as idle (paused, nothing moving) the
// rate drops to `kIdleFps` and the wait ends early on any event, so a touch still answers at
// once. Headless runs use no pacer at all.
//
// When the swap itself blocks for a good part of a refresh (vsync honoured) and the cap is the
// refresh rate, the swap does the pacing and the pacer does not sleep: sleeping as well would
// drift against the display's true rate and drop a frame now and then.
#include <functional>
#include <optional>

namespace engine {

class FramePacer {
  public:
    static constexpr double kIdleFps = 5.0;
    static constexpr double kUnknownRefreshHz = 60.0;

    // Seconds on a steady clock; waits until a time on that clock, ending early on an input or
    // window event when `wakeOnEvent` is set.
    struct Clock {
        std::function<double()> now;
        std::function<void(double until, bool wakeOnEvent)> waitUntil;
    };
    FramePacer();  // the steady clock and SDL's event queue
    explicit FramePacer(Clock clock);

    // The rate asked for (--fps): none follows the display, 0 is uncapped.
    void SetRequestedFps(std::optional<double> fps) { mRequested = fps; }
    // The display's refresh rate in Hz; 0 or less when unknown.
    void SetDisplayRefresh(double hz) { mDisplayHz = hz > 0 ? hz : 0; }
    double DisplayRefresh() const { return mDisplayHz > 0 ? mDisplayHz : kUnknownRefreshHz; }
    // Frames per second the pacer aims at now; 0 for uncapped.
    double TargetFps() const;
    void SetIdle(bool idle) { mIdle = idle; }
    bool idle() const { return mIdle; }

    // Called right after each present with how long the swap took.
    void FramePresented(double swapSeconds);
    // True while the swap blocks like an honoured swap interval.
    bool SwapPaces() const { return mSwapPaces; }

    // Waits until the next frame is due (returns at once when uncapped or late). A late frame
    // starts the schedule afresh rather than hurrying to catch up.
    void WaitForNextFrame();
    // Forget the schedule (after a long stop, e.g. a hidden window): the next frame is due now.
    void Restart() { mHaveDeadline = false; }

  private:
    Clock mClock;
    std::optional<double> mRequested;
    double mDisplayHz = 0;
    bool mIdle = false;
    bool mHaveDeadline = false;
    double mLastStart = 0;
    double mSwapAverage = 0;      // seconds, running average of recent swaps
    double mIntervalAverage = 0;  // seconds between frame starts while the swap paces
    int mSwapPacedFrames = 0;
    bool mSwapPaces = false;
    // Cleared for good once frames came faster than the display while the swap seemed to pace
    // them: a swap that is slow for another reason (a software renderer finishing its drawing).
    bool mSwapTrusted = true;
};

}  // namespace engine
