#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context (ES 3.0 with `gles`), made
// current on the calling thread. With `offscreen` it uses SDL's offscreen video driver, which
// gives an EGL context and no X server at all (asset tools, screenshots of headless runs); that
// choice must be made before anything else in the process starts SDL video.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Strike Isles";
    int width = 540;  // window size in screen units (portrait by default)
    int height = 960;
    bool fullscreen = false;  // desktop-sized borderless fullscreen
    bool resizable = true;
    bool hidden = false;
    bool offscreen = false;
    bool gles = false;
    bool vsync = true;
};

class Window {
  public:
    // Null and a reason in `error` when SDL video or the GL context cannot be had.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return mWindow; }
    unsigned id() const;
    bool gles() const { return mGles; }
    const char* videoDriver() const;

    void DrawableSize(int& w, int& h) const;  // pixels (differs from the window size on high-DPI)
    void WindowSize(int& w, int& h) const;    // screen units, what mouse events report
    void Swap();
    bool fullscreen() const { return mFullscreen; }
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!mFullscreen); }
    void SetVsync(bool on);
    // The refresh rate of the display the window is on, in Hz; 0 when the display does not say.
    int RefreshRate() const;

  private:
    Window() = default;
    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    bool mGles = false;
    bool mFullscreen = false;
    bool mVideoStarted = false;
};

}  // namespace engine
