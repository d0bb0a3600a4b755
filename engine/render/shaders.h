#pragma once
// GLSL sources of the standard programs, written once for GLSL 3.30 core and GLSL ES 3.00: the
// bodies carry no #version line, ShaderSource() puts the right one (and ES precision) in front.
#include <string>

namespace engine::shaders {

// `defines` ("#define X\n" lines) go right after the #version line.
std::string ShaderSource(const char* body, bool es, const std::string& defines = "");

// What a variant of the standard program (or the water's) has compiled in.
constexpr unsigned kTextured = 1, kLit = 2, kFogged = 4, kShored = 8;
constexpr unsigned kStandardVariants = 8;  // textured, lit, fogged
std::string StandardDefines(unsigned features);
std::string WaterDefines(unsigned features);  // shored, fogged

extern const char* const kStandardVertex;    // model, view-projection; normal, uv scroll, fog distance by feature
extern const char* const kStandardFragment;  // colour × vertex colour; × texture, light, fog by feature
extern const char* const kWaterVertex;       // the standard vertex stage plus the world position
extern const char* const kWaterFragment;     // waves, depth colour, sun glint, shore foam, fog
extern const char* const kSkyVertex;         // full-screen triangle from gl_VertexID
extern const char* const kSkyFragment;       // vertical three-colour gradient by view direction

}  // namespace engine::shaders
