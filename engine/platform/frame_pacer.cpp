#include "engine/platform/frame_pacer.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace engine {

namespace {
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void WaitUntilSteady(double until, bool wakeOnEvent) {
    if (!wakeOnEvent) {
        double left = until - SteadySeconds();
        if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
        return;
    }
    // SDL blocks on the display connection here, so an idle or hidden window costs nothing.
    for (;;) {
        double left = until - SteadySeconds();
        if (left <= 0) return;
        int ms = int(std::ceil(left * 1000.0));
        if (SDL_WaitEventTimeout(nullptr, ms) == 1) return;
    }
}

constexpr double kSwapPacesShare = 0.35;  // of a refresh: a swap that blocks this long waits for the display
constexpr double kAverageWeight = 0.2;
}  // namespace

FramePacer::FramePacer() : FramePacer(Clock{&SteadySeconds, &WaitUntilSteady}) {}
FramePacer::FramePacer(Clock clock) : mClock(std::move(clock)) {}

double FramePacer::TargetFps() const {
    if (mIdle) return kIdleFps;
    if (mRequested) return *mRequested;
    return DisplayRefresh();
}

void FramePacer::FramePresented(double swapSeconds) {
    double refresh = 1.0 / DisplayRefresh();
    mSwapAverage += (swapSeconds - mSwapAverage) * kAverageWeight;
    mSwapPaces = mSwapTrusted && mSwapAverage >= kSwapPacesShare * refresh;
}

void FramePacer::WaitForNextFrame() {
    double now = mClock.now();
    double fps = TargetFps();
    bool swapPaces = !mIdle && mSwapPaces && fps >= DisplayRefresh() * 0.97;
    if (swapPaces && mHaveDeadline) {
        // Check the swap's pacing against the clock: frames must come at the display's rate.
        mIntervalAverage += ((now - mLastStart) - mIntervalAverage) * kAverageWeight;
        if (++mSwapPacedFrames >= 20 && mIntervalAverage < 0.85 / DisplayRefresh()) {
            mSwapTrusted = false;
            mSwapPaces = false;
            swapPaces = false;
        }
    } else {
        mSwapPacedFrames = 0;
        mIntervalAverage = 1.0 / DisplayRefresh();
    }
    if (fps <= 0 || swapPaces || !mHaveDeadline) {
        mLastStart = now;
        mHaveDeadline = true;
        return;
    }
    double period = 1.0 / fps;
    double due = mLastStart + period;
    if (now < due) {
        mClock.waitUntil(due, mIdle);
        now = mClock.now();
        // Woken early by an event: this frame starts now and the schedule with it.
        mLastStart = now < due ? now : due;
    } else {
        // Slightly late keeps the cadence (the average stays at the cap); far behind starts afresh.
        mLastStart = now - due < period ? due : now;
    }
}

}  // namespace engine
