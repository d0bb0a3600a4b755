#pragma once
// Who calls the frames. On the desktop (and phones) the app loops itself; in the browser the page
// calls one frame per animation frame and nothing may block in between: no sleeps, no waiting for
// events (they arrive only once the frame has returned).
#include <functional>

namespace engine {

// True where the host calls each frame and paces them: frame pacing and idle waits stand aside.
#ifdef __EMSCRIPTEN__
inline constexpr bool kHostPacesFrames = true;
#else
inline constexpr bool kHostPacesFrames = false;
#endif

// Calls `frame` until it returns false, then `finish`, whose value is the exit status. In the
// browser this never returns to the caller: the frames run after it, from the browser's frame
// callback, and the caller's stack stays as it was, so `frame` and `finish` may refer to its locals.
int RunMainLoop(std::function<bool()> frame, std::function<int()> finish);

}  // namespace engine
