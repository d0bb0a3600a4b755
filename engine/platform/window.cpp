#include "engine/platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

// Mesa's software renderer (llvmpipe, what a machine without a GPU driver draws with) starts a
// rendering thread per core unless told otherwise. At a 60 fps cap four threads draw this game's
// frames in time, and every thread past them costs more in hand-over than it adds: on a 15-core
// machine the aiming screen took about 1.5 cores with one per core and 1.1 with four
// (docs/performance.md). Read when the driver starts, so set before the video subsystem; a
// value the user set wins, and other drivers never read it.
void LimitSoftwareRenderThreads() {
#ifndef __EMSCRIPTEN__
    constexpr int kThreads = 4;
    const int n = std::max(1, std::min(kThreads, SDL_GetCPUCount()));
    setenv("LP_NUM_THREADS", std::to_string(n).c_str(), 0);
#endif
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& o, std::string& error) {
    std::unique_ptr<Window> w(new Window());
    if (o.offscreen) {
        const char* current = SDL_GetCurrentVideoDriver();
        if (current && std::string(current) != "offscreen") {
            error = std::string("SDL video already runs on '") + current + "', cannot switch to offscreen";
            return nullptr;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // Touch and mouse stay apart: the input feed makes touches from the mouse itself when the
    // emulated platform wants them, and ignores mouse events SDL makes from real touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    LimitSoftwareRenderThreads();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    w->mVideoStarted = true;
#ifdef __EMSCRIPTEN__
    w->mGles = true;  // a browser's WebGL2 is OpenGL ES 3.0
#else
    w->mGles = o.gles;
#endif
    // Context attributes go before the window is made.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        w->mGles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, w->mGles ? 0 : 3);
    if (!w->mGles) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->mWindow = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                  o.height, flags);
    if (!w->mWindow) {
        error = std::string("SDL window: ") + SDL_GetError();
        return nullptr;
    }
    w->mFullscreen = o.fullscreen;
    w->mContext = SDL_GL_CreateContext(w->mWindow);
    if (!w->mContext) {
        error = std::string("GL context (") + (w->mGles ? "ES 3.0" : "3.3 core") + "): " + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->mWindow, w->mContext);
    w->SetVsync(o.vsync);
    return w;
}

Window::~Window() {
    if (mContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
    if (mWindow) SDL_DestroyWindow(mWindow);
    if (mVideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

unsigned Window::id() const {
    return SDL_GetWindowID(mWindow);
}

const char* Window::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "none";
}

void Window::DrawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(mWindow, &w, &h);
}
void Window::WindowSize(int& w, int& h) const {
    SDL_GetWindowSize(mWindow, &w, &h);
}
void Window::Swap() {
    SDL_GL_SwapWindow(mWindow);
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(mWindow);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(mWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) mFullscreen = on;
}

void Window::SetVsync(bool on) {
    // Adaptive vsync first where the driver has it.
    if (!on)
        SDL_GL_SetSwapInterval(0);
    else if (SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
}

}  // namespace engine
