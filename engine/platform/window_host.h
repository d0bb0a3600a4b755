#pragma once
// The windowed mode of the app: an SDL window with a GL device, real frame times, SDL events
// into Input (plus the --input script on top), F11 / Alt+Enter for fullscreen, F3 for the debug
// overlay and F4 for the language switch (DebugOverlay), focus loss and minimising as
// OnApplicationPause(true) and back as OnApplicationPause(false), the close button and quit
// requests ending the run. The game's screen keeps the size the window started with; a resized
// window shows it scaled to fit and centred (ScreenFit). Frames are paced (see FramePacer): at
// the cap, slowed while a paused game stands still, and none at all while the window is
// minimised or hidden. Registered with the app shell at start-up.
#include <SDL_events.h>

#include <chrono>
#include <memory>

#include "engine/input/sdl_input_feed.h"
#include "engine/platform/app.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/window.h"

namespace engine {

class RenderSystem;

class WindowHost final : public Host {
  public:
    ~WindowHost() override;
    bool Init(World& world, const AppOptions& options, std::string& error) override;
    bool BeginFrame(World& world, float& dt) override;
    void EndFrame(World& world) override;

    Window* window() const { return mWindow.get(); }
    // The game's screen in the window now (identity until the window changes size).
    const ScreenFit& screenFit() const { return mGeometry.fit; }
    static std::chrono::steady_clock::time_point ProcessStart();

  private:
    void UpdateGeometry(World& world);
    // SDL_PollEvent, except that while the window cannot be seen it sleeps until an event.
    bool NextEvent(SDL_Event& e, const bool& quit);
    void UpdateRefreshRate();
    void UpdateIdle(World& world);
    World* mWorld = nullptr;
    std::unique_ptr<Window> mWindow;
    SdlInputFeed mFeed;
    int mScreenshots = 0;  // F12
    ScreenGeometry mGeometry;
    int mLayoutWidth = 0, mLayoutHeight = 0;  // the drawable's size at start: the game's screen
    uint64_t mLastCounter = 0;
    bool mFirstFrame = true;
    bool mPresented = false;
    bool mFocused = true, mMinimised = false, mHidden = false;
    FramePacer mPacer;
    int mEvents = 0;         // events seen this frame
    bool mSlept = false;     // waited while hidden: the next frame is not a long one
    int mStillFrames = 0;    // frames in a row with the same picture while paused
    uint64_t mLastPicture = 0;
};

// Adds a render system to a world that has none: headless it draws on the null device, or, when
// a screenshot is asked for, on GL through SDL's offscreen driver (no X server needed).
void SetUpRenderingHeadless(World& world, const AppOptions& options);

}  // namespace engine
