/*
 * Runs the game in an SDL window, one frame at a time. Init opens the window and GL device, gives
 * the world its render system and sets the pacing. After that BeginFrame and EndFrame alternate:
 * the first waits for the frame's turn, drains SDL events into input and pause state and works out
 * the time step, and the second presents the picture and decides whether the pacer may idle.
 * Window size, focus and visibility are kept as members that event handling writes and the later
 * steps read. Worlds without a window get their render system from SetUpRenderingHeadless, and
 * both ways in are registered before main.
 */
#include "engine/platform/window_host.h"

#include <SDL.h>

#include <chrono>

#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/platform/debug_overlay.h"
#include "engine/render/gl_render_device.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {
// Set while the program's static objects are made, just before main.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();
}  // namespace

std::chrono::steady_clock::time_point WindowHost::ProcessStart() {
    return kProcessStart;
}

// The world handed to Init must outlive the host, because it is used here once more. When Init
// failed early mWorld is still null and just the window, if there is one, is closed.
WindowHost::~WindowHost() {
    // GL objects go while the context is still there.
    if (mWorld)
        if (auto* rs = mWorld->Get<RenderSystem>()) rs->ReleaseDevice();
    mWindow.reset();
}

// Init calls this after the render system has been added, so that the device gets its first fit;
// later calls follow size changes. A game started at 540x960 and stretched to 1080x960 keeps
// 540x960 as its screen, and just the fit changes.
void WindowHost::UpdateGeometry(World& world) {
    mWindow->WindowSize(mGeometry.windowWidth, mGeometry.windowHeight);
    mWindow->DrawableSize(mGeometry.drawableWidth, mGeometry.drawableHeight);
    // The game lays itself out once, for the size the window started with; later sizes show
    // that screen fitted into the window, and pointers are mapped back through the same fit.
    if (mLayoutWidth == 0) {
        // A width of 0 means the layout is not chosen yet, so this branch is taken on the first
        // call and then left alone.
        mLayoutWidth = mGeometry.drawableWidth;
        mLayoutHeight = mGeometry.drawableHeight;
    }
    world.platform().screenWidth = mLayoutWidth;
    world.platform().screenHeight = mLayoutHeight;
    mGeometry.fit = ScreenFit::Make(mLayoutWidth, mLayoutHeight, mGeometry.drawableWidth, mGeometry.drawableHeight);
    if (auto* rs = world.Get<RenderSystem>())
        if (rs->device()) rs->device()->SetScreenFit(mGeometry.fit);
}

bool WindowHost::Init(World& world, const AppOptions& o, std::string& error) {
    WindowOptions wo;
    wo.width = o.windowWidth;
    wo.height = o.windowHeight;
    wo.fullscreen = o.fullscreen;
    std::string why;
    mWindow = Window::Create(wo, why);
    if (!mWindow) {
        error = "cannot open a window (" + why +
                "); use --headless, or SDL_VIDEODRIVER=offscreen to draw without a display";
        return false;
    }
    // The window must exist first, since the device's GL calls go to the context that Create made
    // current.
    auto device = std::shared_ptr<GlRenderDevice>(GlRenderDevice::Create(mWindow->gles(), why));
    if (!device) {
        error = "cannot draw: " + why;
        return false;
    }
    // Set once both the window and the device exist, so the destructor never looks for a render
    // system after a failed start.
    mWorld = &world;
    // Missing gamepads are logged and the start goes on; keyboard and pointer need none.
    if (!mFeed.OpenGamepads(why)) world.log().Infof("no gamepads: {}", why);
    world.log().Infof("window: {}x{} on {}, {}", o.windowWidth, o.windowHeight, mWindow->videoDriver(),
                      device->Renderer());
    auto& rs = world.Add(std::make_unique<RenderSystem>(world, device));
    world.AddSubsystem(&rs);
    if (!o.screenshot.empty()) rs.RequestScreenshot(o.screenshot, o.screenshotFrame);
    UpdateGeometry(world);
    mPacer.SetRequestedFps(o.fps);
    UpdateRefreshRate();
    if (mPacer.TargetFps() > 0)
        world.log().Infof("frame cap {:g} fps ({})", mPacer.TargetFps(), o.fps ? "--fps" : "display refresh");
    else
        world.log().Info("frame cap: none (--fps 0)");
    mLastCounter = SDL_GetPerformanceCounter();
    return true;
}

// Read again when the window moves or changes display, because two monitors may refresh at
// different rates.
void WindowHost::UpdateRefreshRate() {
    mPacer.SetDisplayRefresh(mWindow->RefreshRate());
}

// Returning false ends the event loop and lets the frame go ahead, so a window out of sight blocks
// the whole game here. The wait wakes once a second and starts again if nothing came. The caller's
// quit flag is taken by reference and checked before sleeping: a close event handled while
// minimised must not be followed by another wait.
bool WindowHost::NextEvent(SDL_Event& e, const bool& quit) {
    if (SDL_PollEvent(&e)) return ++mEvents, true;
    while (!quit && (mMinimised || mHidden)) {
        mSlept = true;
        if (SDL_WaitEventTimeout(&e, 1000) == 1) return ++mEvents, true;
    }
    return false;
}

// Counts frames in which the game was paused, no event came and the picture signature stayed the
// same. The tenth such frame in a row turns idling on; one event or changed picture sets the count
// to 0 and full rate returns at the end of that same frame.
void WindowHost::UpdateIdle(World& world) {
    // Only a paused game may slow down, and only once its picture has stood still a moment.
    auto* rs = world.Get<RenderSystem>();
    // Losing focus counts as paused here even if the time scale is still above 0.
    bool paused = world.time().timeScale <= 0 || !mFocused;
    if (rs) rs->TrackPictureChanges(paused);
    if (!rs || !paused || mEvents > 0 || rs->PictureSignature() != mLastPicture) {
        mStillFrames = 0;
    } else {
        ++mStillFrames;
    }
    mLastPicture = rs ? rs->PictureSignature() : 0;
    constexpr int kStillFramesBeforeIdle = 10;
    bool idle = mStillFrames >= kStillFramesBeforeIdle;
    if (idle != mPacer.idle())
        world.log().Debug(idle ? "frame pacing: idle (paused, nothing moving)" : "frame pacing: full rate");
    mPacer.SetIdle(idle);
}

// Returns false when the run should end, and dt is then left unwritten. The pacing wait comes
// before the events are read, so input that arrives during the wait still counts for this frame.
bool WindowHost::BeginFrame(World& world, float& dt) {
    mPacer.WaitForNextFrame();
    mEvents = 0;
    world.input().BeginFrame();
    mFeed.BeginFrame(world.input());
    bool quit = false;
    SDL_Event e;
    // Both causes are weighed together, so regaining focus while still minimised does not resume
    // the game.
    auto pause = [&] { world.SetApplicationPaused(!mFocused || mMinimised); };
    while (NextEvent(e, quit)) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                mMinimised = true;
                pause();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                mMinimised = false;
                pause();
                break;
            case SDL_WINDOWEVENT:
                // Events of other windows in the process must not resize, pause or close this one.
                if (e.window.windowID != mWindow->id()) break;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        UpdateGeometry(world);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        mFocused = false, pause();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        mFocused = true, pause();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        mMinimised = true, pause();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        mMinimised = false, pause();
                        break;
                    // Hiding stops frames through NextEvent but, unlike minimising, does not
                    // itself pause the application.
                    case SDL_WINDOWEVENT_HIDDEN:
                        mHidden = true;
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                        mHidden = false;
                        break;
                    case SDL_WINDOWEVENT_MOVED:
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        UpdateRefreshRate();
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        quit = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                // Key repeats are left out, so holding the keys down switches once instead of
                // flickering between modes.
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                                      (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                    mWindow->ToggleFullscreen();
                    // Refreshed at once, so that pointer events later in this same queue are
                    // mapped with the new size.
                    UpdateGeometry(world);
                    break;
                }
                // Developer keys, not the game's: the overlay and the language switch.
                if (!e.key.repeat && e.key.keysym.sym == SDLK_F3) {
                    DebugOverlay::Toggle(world);
                    break;
                }
                // F12 keeps a picture of the next frame in the data folder (a player's bug report).
                if (!e.key.repeat && e.key.keysym.sym == SDLK_F12) {
                    // The file name is appended directly, so dataDirectory has to end in a
                    // separator.
                    if (auto* rs = world.Get<RenderSystem>(); rs && !world.platform().dataDirectory.empty()) {
                        const std::string file =
                            world.platform().dataDirectory + "screenshot-" + std::to_string(++mScreenshots) + ".png";
                        rs->RequestScreenshot(file, long(world.time().frameCount) + 1);
                        world.log().Info("screenshot: " + file);
                    }
                    break;
                }
                if (!e.key.repeat && e.key.keysym.sym == SDLK_F4) {
                    DebugOverlay::ToggleLanguage(world);
                    break;
                }
                mFeed.Handle(e, world.input(), mGeometry);
                break;
            default:
                mFeed.Handle(e, world.input(), mGeometry);
                break;
        }
    }
    if (quit) return false;
    // At a 60 Hz refresh a first or woken frame gets 1/60 s, about 0.0167, however long the wait
    // was; without this the game would jump ahead by the whole time asleep.
    uint64_t now = SDL_GetPerformanceCounter();
    // The first frame, and the first after the window was out of sight, count as one refresh.
    dt = mFirstFrame || mSlept ? float(1.0 / mPacer.DisplayRefresh())
                               : float(double(now - mLastCounter) / double(SDL_GetPerformanceFrequency()));
    // mSlept is cleared after its two uses, the time step above and this restart.
    if (mSlept) mPacer.Restart();
    mSlept = false;
    mFirstFrame = false;
    mLastCounter = now;
    // The script comes after the real events and returns the step the frame will use.
    dt = PlayInputScript(world, dt);
    return true;
}

void WindowHost::EndFrame(World& world) {
    TakeDueScreenshot(world);  // everything is drawn, nothing presented yet
    // The time spent inside Swap, in seconds, is handed to the pacer; with vsync this includes
    // waiting for the display.
    uint64_t before = SDL_GetPerformanceCounter();
    mWindow->Swap();
    mPacer.FramePresented(double(SDL_GetPerformanceCounter() - before) / double(SDL_GetPerformanceFrequency()));
    UpdateIdle(world);
    if (!mPresented) {
        mPresented = true;
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - ProcessStart()).count();
        world.log().Infof("first frame presented {:.3f} s after start", s);
        if (auto* summary = world.Get<RunSummary>()) summary->perf["firstFramePresentedSeconds"] = s;
    }
}

// Starts with no device and swaps in a GL one if a screenshot is wanted. When GL cannot be had the
// error is logged and the world keeps running with the render system it already has.
void SetUpRenderingHeadless(World& world, const AppOptions& o) {
    if (world.Get<RenderSystem>()) return;  // the window host made one
    auto& rs = world.Add(std::make_unique<RenderSystem>(world, nullptr));
    world.AddSubsystem(&rs);
    if (o.screenshot.empty()) return;
    WindowOptions wo;
    wo.width = o.windowWidth;
    wo.height = o.windowHeight;
    wo.offscreen = true;
    wo.hidden = true;
    wo.resizable = false;
    wo.vsync = false;
    std::string why;
    std::shared_ptr<Window> window = Window::Create(wo, why);
    std::unique_ptr<GlRenderDevice> device;
    // Whichever of the two steps fails leaves its reason in why for the log line below.
    if (window) device = GlRenderDevice::Create(window->gles(), why);
    if (!device) {
        world.log().Errorf("screenshot '{}': no offscreen GL ({})", o.screenshot, why);
        return;
    }
    int w, h;
    // The size the driver really gave becomes the game's screen, not the size asked for.
    window->DrawableSize(w, h);
    world.platform().screenWidth = w;
    world.platform().screenHeight = h;
    world.log().Infof("offscreen drawing {}x{}: {}", w, h, device->Renderer());
    // The window goes along with the device: the local pointer ends with this function, and the
    // device needs the window's context for as long as it lives.
    rs.SetDevice(std::move(device), window);
    rs.RequestScreenshot(o.screenshot, o.screenshotFrame);
}

namespace {
// The variable exists so that its initialiser runs among the static objects, before main looks for
// a host.
const bool kRegistered = [] {
    RegisterWindowedHost([]() -> std::unique_ptr<Host> { return std::make_unique<WindowHost>(); });
    RegisterWorldSetup(&SetUpRenderingHeadless);
    return true;
}();
}  // namespace

}  // namespace engine
