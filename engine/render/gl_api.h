#pragma once
// The OpenGL entry points: libepoxy on the desktop; in the browser WebGL2, which is OpenGL ES 3.0
// through emscripten's own bindings. Everything that calls GL includes this, never a GL header.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// The current context's version as major * 10 + minor (33 for 3.3, 30 for ES 3.0).
inline int GlContextVersion() {
#ifdef __EMSCRIPTEN__
    // A WebGL2 context is ES 3.0 by definition; the window asks for nothing less.
    return glGetString(GL_VERSION) ? 30 : 0;
#else
    return epoxy_gl_version();
#endif
}

}  // namespace engine
