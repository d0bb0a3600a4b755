/*
 * Holds the GLSL text of the standard, water and sky programs and the helpers that turn it into
 * complete source. A mask of feature bits becomes #define lines in StandardDefines() or
 * WaterDefines(), and ShaderSource() sets those between the #version line and a body. The #ifdef
 * blocks of a vertex and a fragment body keep or drop their shared variables together, so both
 * stages of one program need the same defines. The sky bodies test no defines.
 */
#include "engine/render/shaders.h"

namespace engine::shaders {

// GLSL fixes this order: nothing but comments and blank space may come before #version, and the
// defines have to precede the #ifdef lines in the body that test them.
std::string ShaderSource(const char* body, bool es, const std::string& defines) {
    std::string s = es ? "#version 300 es\n" : "#version 330 core\n";
    s += defines;
    // GLSL ES gives fragment shaders no default float precision, so the bodies' plain floats would
    // not compile there without this line. The water's fragment body states highp for itself, and
    // the later statement wins.
    if (es) s += "precision mediump float;\n";
    return s + body;
}

// Gives one whole line per feature, since a directive ends at its newline. Mask 5 (kTextured |
// kFogged) yields TEXTURED and FOG, and 0 yields an empty string. kShored is ignored here, so
// masks 0 to 7 cover the standard variants.
std::string StandardDefines(unsigned features) {
    std::string s;
    if (features & kTextured) s += "#define TEXTURED\n";
    if (features & kLit) s += "#define LIT\n";
    if (features & kFogged) s += "#define FOG\n";
    return s;
}

// Reads just kShored and kFogged: 12 gives SHORE and FOG. Masks that differ only in kTextured or
// kLit yield the same water source.
std::string WaterDefines(unsigned features) {
    std::string s;
    if (features & kShored) s += "#define SHORE\n";
    if (features & kFogged) s += "#define FOG\n";
    return s;
}

// Each feature is compiled in or left out (StandardDefines): a software renderer runs both sides
// of a branch, so a switch in a uniform would cost every pixel the texture fetch and the light.
const char* const kStandardVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
out vec4 vColor;
#ifdef LIT
uniform mat3 uNormalMatrix;
out vec3 vNormal;
#endif
#ifdef TEXTURED
uniform vec4 uUvTransform;  // scale.xy, offset.zw
out vec2 vUv;
#endif
#ifdef FOG
out float vDistance;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec4 viewPos = uView * world;
    gl_Position = uProjection * viewPos;
    vColor = aColor;
#ifdef LIT
    vNormal = uNormalMatrix * aNormal;
#endif
#ifdef TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
#ifdef FOG
    vDistance = length(viewPos.xyz);
#endif
}
)";

// Light is applied before fog, so fog covers the lit colour and is not itself shaded; neither
// touches alpha. The normal is normalised again because interpolation between vertices can shorten
// it. With fog from 20 to 60, uFogRange is (20, 0.025), and a pixel at distance 40 gets f = 0.5.
const char* const kStandardFragment = R"(
in vec4 vColor;
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef LIT
in vec3 vNormal;
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#endif
#ifdef FOG
in float vDistance;
uniform vec3 uFogColor;  // per draw: white for multiply, black for additive, so fog removes them
uniform vec2 uFogRange;  // start, 1 / (end - start)
#endif
void main() {
    vec4 c = uColor * vColor;
#ifdef TEXTURED
    c *= texture(uTexture, vUv);
#endif
#ifdef LIT
    vec3 n = normalize(vNormal);
    float d = max(dot(n, uLightDirection), 0.0);
    c.rgb *= uAmbient + uLightColor * d;
#endif
#ifdef FOG
    float f = clamp((vDistance - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor, f);
#endif
    fragColor = c;
}
)";

// Reads positions alone: the fragment stage works out the normal from the waves at each pixel,
// using vWorld.xz, so the waves never move the mesh itself. vDistance has no #ifdef here, unlike
// in the standard body, because the fragment stage also blends towards the deep colour with it
// when fog is off.
const char* const kWaterVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vWorld;
out float vDistance;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec4 viewPos = uView * world;
    gl_Position = uProjection * viewPos;
    vWorld = world.xyz;
    vDistance = length(viewPos.xyz);
}
)";

// World positions and a running clock need more than mediump's ten bits on a phone. The waves'
// sizes and phases come worked out per draw (uWaveFrequency, uWaveSlope, uWavePhase), and the periodic
// shapes use Cosine() below: the driver's sin and cos reduce their range exactly, which a
// software renderer pays for at every pixel of the sea.
const char* const kWaterFragment = R"(
precision highp float;
in vec3 vWorld;
in float vDistance;
uniform vec4 uColor;    // the water near the camera, alpha its opacity
uniform vec4 uDeep;     // far off
uniform vec4 uShallow;  // over the shore shelf
uniform vec4 uFoam;
uniform vec4 uWaveFrequency;  // the four waves per metre (1 / length)
uniform vec4 uWaveSlope;      // their steepest slopes
uniform vec4 uWavePhase;      // speed * time / length, wrapped (turns)
uniform float uTime;          // seconds, wrapped: the foam's ripple and rolling lines
uniform vec3 uCamera;
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uSky;
uniform vec3 uShoreParams;  // range, foam width, deep distance
layout(location = 0) out vec4 fragColor;
#ifdef SHORE
uniform sampler2D uShore;
uniform vec4 uShoreRect;
#endif
#ifdef FOG
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, 1 / (end - start)
#endif

// cos(2 pi x) to within 6 % of a swing: a parabola per half turn, smooth enough for a wave.
vec4 Cosine(vec4 x) {
    vec4 t = fract(x + 0.25) * 2.0 - 1.0;
    return 4.0 * t * (abs(t) - 1.0);
}

void main() {
    vec2 p = vWorld.xz;
    // Four travelling waves along fixed directions; only their slopes matter (they tilt the normal).
    const vec4 dirX = vec4(0.8, -0.55, 0.24, 0.96);
    const vec4 dirZ = vec4(0.6, 0.835, -0.97, -0.28);
    vec4 along = (p.x * dirX + p.y * dirZ) * uWaveFrequency - uWavePhase;
    vec4 c4 = uWaveSlope * Cosine(along);
    vec3 n = normalize(vec3(-dot(c4, dirX), 1.0, -dot(c4, dirZ)));
    vec3 v = normalize(uCamera - vWorld);

    float shore = uShoreParams.x;
#ifdef SHORE
    vec2 uv = (p - uShoreRect.xy) * uShoreRect.zw;
    // Stored as sqrt(distance / range): finer steps near the shore. A texel's worth of noise
    // (interleaved gradient noise) hides the 8-bit steps where the camera is close to the water.
    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    float s = clamp(texture(uShore, uv).r + (noise - 0.5) / 255.0, 0.0, 1.0);
    shore = s * s * uShoreParams.x;
#endif
    float shelf = 1.0 - smoothstep(0.0, uShoreParams.x, shore);
    float far = smoothstep(0.0, max(uShoreParams.z, 1.0), vDistance);
    vec3 c = mix(uColor.rgb, uDeep.rgb, far);
    c = mix(c, uShallow.rgb, shelf * shelf * 0.7 * (1.0 - far));
    c *= uAmbient * 0.6 + uLightColor * (0.25 + 0.45 * max(dot(n, uLightDirection), 0.0));
    // The sky in the water at a glancing look, and the sun's glint (powers by multiplying).
    float m = 1.0 - max(dot(n, v), 0.0);
    float m2 = m * m;
    float fresnel = 0.04 + 0.96 * m2 * m2 * m;
    c = mix(c, uSky, fresnel * 0.6);
    vec3 h = normalize(uLightDirection + v);
    // dot^160 is about (1 - 20 (1 - dot))^8 near 1, and exactly 0 below 0.95: no tiny numbers,
    // which a CPU (a software renderer) handles very slowly.
    float g = max(1.0 - 20.0 * (1.0 - dot(n, h)), 0.0);
    g *= g;
    g *= g;
    c += uLightColor * (g * g * 0.6);

    // Foam: a band along the shore, broken by the waves, and lines that roll in towards it.
    float width = max(uShoreParams.y, 0.01);
    // sin(2.3 x + 1.1 t) sin(1.9 z - 0.9 t), in turns
    vec4 w = Cosine(vec4(p.x * 0.3660564 + uTime * 0.1750704 - 0.25, p.y * 0.3023943 - uTime * 0.1432394 - 0.25, 0.0, 0.0));
    float ripple = 0.5 + 0.5 * w.x * w.y;
    float edge = 1.0 - smoothstep(width * 0.3, width * (0.6 + 0.5 * ripple), shore);
    float roll = Cosine(vec4(shore / (width * 1.6) - uTime * 0.3501409 + ripple * 0.2387324 - 0.25)).x;
    float lines = smoothstep(0.8, 1.0, roll) * (1.0 - smoothstep(width, width * 2.2, shore)) * 0.5;
    float foam = clamp(edge * 0.9 + lines, 0.0, 1.0) * uFoam.a;
    c = mix(c, uFoam.rgb * min(uAmbient + uLightColor * 0.6, vec3(1.0)), foam);
    float alpha = mix(uColor.a * mix(1.0, 0.7, shelf), 1.0, max(foam, fresnel * 0.5));

#ifdef FOG
    float f = clamp((vDistance - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    c = mix(c, uFogColor, f);
#endif
    fragColor = vec4(c, alpha);
}
)";

// Needs no vertex attributes, just a draw of three vertices: ids 0, 1 and 2 give the corners (-1,
// -1), (3, -1) and (-1, 3), a triangle that covers the whole screen square. z equals w, so the
// depth is exactly 1, and a strict less-than test against a buffer cleared to 1 would reject the
// sky.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    // The view ray is linear in screen position, so it is found per corner and interpolated.
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vDirection = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing else is
}
)";

// t is 0 at the horizon and 1 or -1 straight up or down; the ray is normalised here because the
// vertex stage does not do it. The square root makes the colour change fastest near the horizon: t
// = 0.25 is already halfway to uTop.
const char* const kSkyFragment = R"(
in vec3 vDirection;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
layout(location = 0) out vec4 fragColor;
void main() {
    float t = normalize(vDirection).y;
    // One root and one mix towards the top or the bottom: a software renderer would work out
    // both sides of a ?: of two mixes at every pixel of the sky.
    vec4 c = mix(uHorizon, t >= 0.0 ? uTop : uBottom, sqrt(abs(t)));
    fragColor = vec4(c.rgb, 1.0);
}
)";

}  // namespace engine::shaders
