// The windowed host on a real window: clicks sent by xdotool, window events, quitting.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/core/world.h"
#include "engine/platform/window_host.h"
#include "engine/render/render_system.h"

using namespace engine;

namespace {

std::vector<bool>* gPauses = nullptr;
class PauseRecorder final : public Behaviour {
  public:
    void OnApplicationPause(bool paused) override { gPauses->push_back(paused); }
    static void Reflect(TypeInfo<PauseRecorder>&) {}
};

struct HostedWorld {
    World world;
    WindowHost host;
    bool ok = false;
    std::string error;
    explicit HostedWorld(int w, int h, const char* platform = "desktop") {
        world.log().SetStderrLevel(LogLevel::Warning);
        AppOptions o;
        o.windowWidth = w;
        o.windowHeight = h;
        o.platform = platform;
        world.input().mouseMakesTouches = std::string(platform) != "desktop";
        ok = host.Init(world, o, error);
    }
    bool Frame() {
        float dt = 0;
        if (!host.BeginFrame(world, dt)) return false;
        world.Step(dt);
        host.EndFrame(world);
        return true;
    }
    void Push(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        e.window.windowID = host.window()->id();
        SDL_PushEvent(&e);
    }
};

std::string Output(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

}  // namespace

ENGINE_REGISTER_COMPONENT(PauseRecorder);

// A click by the X server at window pixel (50, 25) of a 200 × 100 window is read as (50, 74),
// y up, on desktop as the mouse and on an emulated phone as touch 0 as well.
TEST(WindowInput, XdotoolClickArrivesAsYUpPixel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (./test starts Xvfb)";
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "xdotool missing";
    for (const char* platform : {"desktop", "android"}) {
        SCOPED_TRACE(platform);
        HostedWorld h(200, 100, platform);
        ASSERT_TRUE(h.ok) << h.error;
        // A spot of its own on the screen, away from the other tests' centred windows.
        std::string title = std::string("input-click-") + platform + "-" + std::to_string(::getpid());
        SDL_SetWindowTitle(h.host.window()->sdl(), title.c_str());
        SDL_SetWindowPosition(h.host.window()->sdl(), 1040, 880);
        SDL_RaiseWindow(h.host.window()->sdl());
        // Wait (bounded) until the X server shows the window: on a loaded machine mapping can lag.
        std::string wid;
        const auto start = std::chrono::steady_clock::now();
        auto until = start + std::chrono::seconds(20), remap = start + std::chrono::seconds(3);
        while (wid.empty() && std::chrono::steady_clock::now() < until) {
            // A window made right after another one is sometimes never mapped by Xvfb: map it again.
            if (std::chrono::steady_clock::now() > remap) {
                SDL_HideWindow(h.host.window()->sdl());
                SDL_ShowWindow(h.host.window()->sdl());
                SDL_SetWindowPosition(h.host.window()->sdl(), 1040, 880);
                remap += std::chrono::seconds(3);
            }
            h.Frame();
            wid = Output("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -1");
            if (wid.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_FALSE(wid.empty()) << "the window never became visible";
        bool down = false, touched = false;
        Vector2 mouse{-1, -1}, touch{-1, -1};
        // A click the server sent before the window took input is lost, and one that raced the
        // pointer's move into the window reads the pointer where it was: click again, a few times.
        auto clickedAtSpot = [&] { return down && mouse == Vector2(50, 74); };
        for (int attempt = 0; attempt < 4 && !clickedAtSpot(); ++attempt) {
            if (down) std::fprintf(stderr, "click %d read at (%g, %g), clicking again\n", attempt, mouse.x, mouse.y);
            down = touched = false;
            ASSERT_EQ(std::system(("xdotool mousemove --sync --window " + wid + " 50 25 click 1").c_str()), 0);
            auto wait = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!(down && (touched || std::string(platform) == "desktop")) &&
                   std::chrono::steady_clock::now() < wait) {
                h.Frame();
                auto& in = h.world.input();
                if (in.GetMouseButtonDown(0)) down = true, mouse = in.mousePosition();
                for (auto& t : in.touches())
                    if (t.phase == TouchPhase::Began) touched = true, touch = t.position;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        ASSERT_TRUE(down);
        EXPECT_EQ(mouse, Vector2(50, 74));
        if (std::string(platform) == "android") {
            EXPECT_TRUE(touched);
            EXPECT_EQ(touch, Vector2(50, 74));
        } else {
            EXPECT_FALSE(touched);
        }
    }
}

TEST(WindowInput, PauseFullscreenAndQuit) {
    // Offscreen: no other window on a shared display can take the focus in the middle.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    HostedWorld h(120, 80);
    ASSERT_TRUE(h.ok) << h.error;
    std::vector<bool> pauses;
    gPauses = &pauses;
    h.world.CreateGameObject("Listener").AddComponent<PauseRecorder>();
    ASSERT_TRUE(h.Frame());
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // whatever the window manager sent so far
    pauses.clear();
    h.Push(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(h.Frame());
    // Minimised, the host draws nothing: the frame waits (asleep) until the window is back, and
    // counts as one refresh, not the time it waited. Focus alone does not end the pause.
    h.Push(SDL_WINDOWEVENT_MINIMIZED);
    h.Push(SDL_WINDOWEVENT_FOCUS_GAINED);
    int64_t framesBefore = h.world.time().frameCount;
    auto waitStart = std::chrono::steady_clock::now();
    std::thread restorer([&h] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        h.Push(SDL_WINDOWEVENT_RESTORED);
    });
    ASSERT_TRUE(h.Frame());
    restorer.join();
    EXPECT_GE(std::chrono::steady_clock::now() - waitStart, std::chrono::milliseconds(300));
    EXPECT_EQ(h.world.time().frameCount, framesBefore + 1);
    EXPECT_NEAR(h.world.time().unscaledDeltaTime, 1.0 / 60, 1e-3);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    // The host keeps the screen size in pixels of the drawable.
    EXPECT_EQ(h.world.platform().screenWidth, 120);
    EXPECT_EQ(h.world.platform().screenHeight, 80);
    // F11 and Alt+Enter switch fullscreen and are not game keys.
    auto key = [&](SDL_Keycode k, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        e.key.windowID = h.host.window()->id();
        SDL_PushEvent(&e);
    };
    bool before = h.host.window()->fullscreen();
    key(SDLK_F11, KMOD_NONE);
    ASSERT_TRUE(h.Frame());
    EXPECT_NE(h.host.window()->fullscreen(), before);
    EXPECT_FALSE(h.world.input().GetKeyDown("f11"));
    key(SDLK_RETURN, KMOD_LALT);
    ASSERT_TRUE(h.Frame());
    EXPECT_EQ(h.host.window()->fullscreen(), before);
    EXPECT_FALSE(h.world.input().GetKeyDown("return"));
    key(SDLK_RETURN, KMOD_NONE);  // plain Enter is the game's
    ASSERT_TRUE(h.Frame());
    EXPECT_TRUE(h.world.input().GetKeyDown("return"));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(h.Frame());
    gPauses = nullptr;
}
