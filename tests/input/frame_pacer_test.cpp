// Frame pacing on a pretend clock: frames at the cap whatever the swap does, no waiting when
// uncapped, no hurry after a stall, the swap trusted only while frames really come at the
// display's rate, and the slow idle rate that an event cuts short.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/platform/frame_pacer.h"

using namespace engine;

namespace {

struct PretendClock {
    double t = 0;
    std::vector<double> eventsAt;  // times input arrives
    std::vector<bool> waitsWokeOnEvents;
    FramePacer Pacer() {
        return FramePacer(FramePacer::Clock{[this] { return t; },
                                            [this](double until, bool wake) {
                                                waitsWokeOnEvents.push_back(wake);
                                                if (wake)
                                                    for (double e : eventsAt)
                                                        if (e > t && e < until) until = e;
                                                t = until;
                                            }});
    }
};

// Runs `frames` frames of `work` seconds (swap `swap` seconds of it); the frame start times.
std::vector<double> RunFrames(PretendClock& c, FramePacer& p, int frames, double work, double swap = 0) {
    std::vector<double> starts;
    for (int i = 0; i < frames; ++i) {
        p.WaitForNextFrame();
        starts.push_back(c.t);
        c.t += work;
        p.FramePresented(swap);
    }
    return starts;
}

}  // namespace

TEST(FramePacer, CapComesFromTheOptionElseTheDisplayElseSixty) {
    struct Case {
        std::optional<double> requested;
        double displayHz;
        double cap;
    };
    for (const Case& k : {Case{std::nullopt, 0, 60}, Case{std::nullopt, 144, 144}, Case{30.0, 144, 30},
                          Case{0.0, 60, 0}, Case{std::nullopt, -1, 60}}) {
        PretendClock c;
        FramePacer p = c.Pacer();
        p.SetRequestedFps(k.requested);
        p.SetDisplayRefresh(k.displayHz);
        EXPECT_EQ(p.TargetFps(), k.cap) << k.displayHz;
        p.SetIdle(true);
        EXPECT_EQ(p.TargetFps(), FramePacer::kIdleFps);
    }
}

TEST(FramePacer, FramesStartAtTheCapAndUncappedNeverWaits) {
    PretendClock c;
    FramePacer p = c.Pacer();
    p.SetDisplayRefresh(0);  // unknown: 60
    auto starts = RunFrames(c, p, 121, 0.002);
    EXPECT_NEAR(starts.back() - starts.front(), 2.0, 1e-9);
    for (bool woke : c.waitsWokeOnEvents) EXPECT_FALSE(woke);  // a plain sleep, events wait their turn

    PretendClock u;
    FramePacer free = u.Pacer();
    free.SetRequestedFps(0.0);
    starts = RunFrames(u, free, 100, 0.002);
    EXPECT_NEAR(starts.back() - starts.front(), 99 * 0.002, 1e-9);
    EXPECT_TRUE(u.waitsWokeOnEvents.empty());
}

TEST(FramePacer, AStallRestartsTheScheduleAndSmallLatenessKeepsTheCadence) {
    PretendClock c;
    FramePacer p = c.Pacer();
    p.SetRequestedFps(50.0);
    RunFrames(c, p, 3, 0.001);
    c.t += 0.5;  // a long stall (loading)
    auto starts = RunFrames(c, p, 4, 0.001);
    // No burst of catch-up frames: the next ones are a full period apart again.
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 0.02, 1e-9);

    // A frame a little over its period is followed by a shorter wait: the average holds.
    PretendClock d;
    FramePacer q = d.Pacer();
    q.SetRequestedFps(50.0);
    std::vector<double> s;
    for (int i = 0; i < 11; ++i) {
        q.WaitForNextFrame();
        s.push_back(d.t);
        d.t += i == 4 ? 0.025 : 0.001;
    }
    EXPECT_NEAR(s.back() - s.front(), 10 * 0.02, 1e-9);
}

TEST(FramePacer, ABlockingSwapPacesOnlyWhileFramesComeAtTheDisplayRate) {
    // An honoured swap interval: the swap waits out the rest of each refresh, the pacer sleeps not.
    PretendClock c;
    FramePacer p = c.Pacer();
    p.SetDisplayRefresh(60);
    size_t waitsSoFar = 0;
    for (int i = 0; i < 60; ++i) {
        if (i == 10) waitsSoFar = c.waitsWokeOnEvents.size();
        p.WaitForNextFrame();
        c.t += 0.003;
        double swap = 1.0 / 60 - 0.003;
        c.t += swap;
        p.FramePresented(swap);
    }
    EXPECT_TRUE(p.SwapPaces());
    EXPECT_EQ(c.waitsWokeOnEvents.size(), waitsSoFar);  // once the swap was seen to block

    // A software renderer's swap is slow for its own reasons, frames still come too fast: the
    // pacer stops trusting it and sleeps to the cap.
    PretendClock s;
    FramePacer q = s.Pacer();
    q.SetDisplayRefresh(60);
    for (int i = 0; i < 200; ++i) {
        q.WaitForNextFrame();
        s.t += 0.008;  // 1 ms of work, 7 ms of swap
        q.FramePresented(0.007);
    }
    EXPECT_FALSE(q.SwapPaces());
    auto starts = RunFrames(s, q, 61, 0.008, 0.007);
    EXPECT_NEAR(starts.back() - starts.front(), 1.0, 1e-9);
}

TEST(FramePacer, IdleFramesAreSlowAndAnEventEndsTheWait) {
    PretendClock c;
    FramePacer p = c.Pacer();
    p.SetIdle(true);
    auto starts = RunFrames(c, p, 6, 0.001);
    EXPECT_NEAR(starts.back() - starts.front(), 1.0, 1e-9);
    ASSERT_FALSE(c.waitsWokeOnEvents.empty());
    EXPECT_TRUE(c.waitsWokeOnEvents.back());

    c.eventsAt = {c.t + 0.05};  // a touch 50 ms into a 200 ms wait
    double before = c.t;
    p.WaitForNextFrame();
    EXPECT_NEAR(c.t - before, 0.05, 1e-9);
    p.SetIdle(false);  // the host sees the touch: full rate from here
    c.t += 0.001;
    p.WaitForNextFrame();
    EXPECT_NEAR(c.t - before, 0.05 + 1.0 / 60, 1e-9);
}
