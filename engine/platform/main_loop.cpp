#include "engine/platform/main_loop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {
struct BrowserLoop {
    std::function<bool()> frame;
    std::function<int()> finish;
};

void BrowserFrame(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    const int status = loop->finish();
    // Ends the program as a return from main would (the page hears of it through Module.onExit).
    emscripten_force_exit(status);
}
}  // namespace

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish) {
    // Lives as long as the page: the loop owns it until the program ends.
    auto* loop = new BrowserLoop{std::move(frame), std::move(finish)};
    // 0 fps: at the browser's own frame rate; true: control never comes back here (the page's
    // script unwinds the stack to the browser).
    emscripten_set_main_loop_arg(&BrowserFrame, loop, 0, true);
    return 0;  // not reached
}
#else
int RunMainLoop(std::function<bool()> frame, std::function<int()> finish) {
    while (frame()) {
    }
    return finish();
}
#endif

}  // namespace engine
