#pragma once
// GLSL sources of the standard programs, written once for GLSL 3.30 core and GLSL ES 3.00: the
// bodies carry no #version line, ShaderSource() puts the right one (and ES precision) in front.
#include <string>

namespace engine::shaders {

std::string ShaderSource(const char* body, bool es);

extern const char* const kStandardVertex;    // model, view-projection, normal, uv scroll, fog distance
extern const char* const kStandardFragment;  // colour × texture × vertex colour, light, fog
extern const char* const kWaterVertex;       // the standard vertex stage plus the world position
extern const char* const kWaterFragment;     // waves, depth colour, sun glint, shore foam, fog
extern const char* const kSkyVertex;         // full-screen triangle from gl_VertexID
extern const char* const kSkyFragment;       // vertical three-colour gradient by view direction

}  // namespace engine::shaders
