/*
 * Opens a window, puts a world with a render system on it, and reads single pixels back as Rgba
 * values. The GlWorld constructor builds window, GL device, world and render system in that order
 * and returns early if the window or device fails, which leaves rs null. A test must therefore
 * check ok() before it uses world or Pixel. It then fills the world, steps it and compares colours
 * exactly or through Near.
 */
#pragma once
// A world drawing on GL into a real window (the display ./test provides) or, with no display,
// through SDL's offscreen driver. Pixels are read from the back buffer after the frame's draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>

#include "engine/core/world.h"
#include "engine/platform/window.h"
#include "engine/render/gl_render_device.h"
#include "engine/render/render_system.h"

namespace rendertest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    int operator[](int i) const { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
    bool operator==(const Rgba&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

struct GlWorld {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::World> world;
    engine::RenderSystem* rs = nullptr;
    std::string error;

    explicit GlWorld(int w, int h) {
        engine::WindowOptions o;
        o.width = w;
        o.height = h;
        o.resizable = false;
        o.vsync = false;
        o.offscreen = !std::getenv("DISPLAY");
        window = engine::Window::Create(o, error);
        if (!window) return;
        auto device = std::shared_ptr<engine::GlRenderDevice>(engine::GlRenderDevice::Create(false, error));
        if (!device) return;
        world = std::make_unique<engine::World>();
        world->log().SetStderrLevel(engine::LogLevel::Warning);
        int dw, dh;
        // The drawable can differ in size from the requested window, so the world's screen size is
        // taken from it, in the pixels that Pixel addresses.
        window->DrawableSize(dw, dh);
        world->platform().screenWidth = dw;
        world->platform().screenHeight = dh;
        rs = &world->Add(std::make_unique<engine::RenderSystem>(*world, device));
        world->AddSubsystem(rs);
    }
    ~GlWorld() {
        if (rs) rs->ReleaseDevice();  // while the context lives
        world.reset();
    }
    bool ok() const { return rs != nullptr; }
    Rgba Pixel(int x, int y, uint32_t target = 0) {
        std::vector<uint8_t> px;
        // No byte can be -1, so a failed read never equals a real colour.
        if (!rs->device()->ReadPixels(target, x, y, 1, 1, px) || px.size() < 4) return {-1, -1, -1, -1};
        return {px[0], px[1], px[2], px[3]};
    }
};

// Compares red, green and blue only; alpha is ignored.
inline bool Near(const Rgba& a, const Rgba& b, int tol = 3) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tol) return false;
    return true;
}

}  // namespace rendertest
