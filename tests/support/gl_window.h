#pragma once
// A hidden GL window and device to draw on (Xvfb under ./test, else SDL's offscreen driver),
// the back buffer sized to the drawable.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/window.h"
#include "engine/render/gl_render_device.h"

namespace testsupport {

// False with the reason in `why` when this machine has no GL window (`window` stays null) or
// no device for it.
inline bool OpenGlWindow(int width, int height, std::unique_ptr<engine::Window>& window,
                         std::unique_ptr<engine::GlRenderDevice>& device, int& w, int& h, std::string& why) {
    engine::WindowOptions o;
    o.width = width;
    o.height = height;
    o.resizable = false;
    o.vsync = false;
    o.hidden = true;
    o.offscreen = !std::getenv("DISPLAY");
    window = engine::Window::Create(o, why);
    if (!window) return false;
    device = engine::GlRenderDevice::Create(false, why);
    if (!device) return false;
    window->DrawableSize(w, h);
    device->SetBackBufferSize(w, h);
    return true;
}

}  // namespace testsupport
