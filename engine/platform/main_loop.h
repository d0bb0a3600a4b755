#pragma once
// Who calls the frames, and whether there are threads. On the desktop (and phones) the app loops itself; in the browser the page
// calls one frame per animation frame and nothing may block in between: no sleeps, no waiting for
// events (they arrive only once the frame has returned).
#include <functional>

namespace engine {

// True where the host calls each frame and paces them: frame pacing and idle waits stand aside.
// False where the program runs on one thread only (the browser build has no threads): work that
// would go side by side runs in turn (std::launch::deferred instead of async).
#ifdef __EMSCRIPTEN__
inline constexpr bool kHostPacesFrames = true;
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kHostPacesFrames = false;
inline constexpr bool kThreadsAvailable = true;
#endif

// Calls `frame` until it returns false, then `finish`, whose value is the exit status. In the
// browser this never returns to the caller and the frames run later, from the browser's frame
// callback, after the caller's stack has been unwound and reused: `frame` and `finish` must own
// (or share) everything they use, never refer to the caller's locals.
int RunMainLoop(std::function<bool()> frame, std::function<int()> finish);

}  // namespace engine
