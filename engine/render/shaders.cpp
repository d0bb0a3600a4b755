#include "engine/render/shaders.h"

namespace engine::shaders {

std::string ShaderSource(const char* body, bool es) {
    std::string s = es ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
    return s + body;
}

const char* const kStandardVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // scale.xy, offset.zw
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vDistance;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec4 viewPos = uView * world;
    gl_Position = uProjection * viewPos;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    vDistance = length(viewPos.xyz);
}
)";

const char* const kStandardFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vDistance;
uniform sampler2D uTexture;
uniform int uTextured;  // 0: no texture, skip the fetch
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFog;
uniform vec3 uFogColor;  // per draw: white for multiply, black for additive, so fog removes them
uniform vec2 uFogRange;  // start, end
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = uColor * vColor;
    if (uTextured != 0) c *= texture(uTexture, vUv);
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        float d = max(dot(n, uLightDirection), 0.0);
        c.rgb *= uAmbient + uLightColor * d;
    }
    if (uFog != 0) {
        float f = clamp((vDistance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        c.rgb = mix(c.rgb, uFogColor, f);
    }
    fragColor = c;
}
)";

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

// World positions and a running clock need more than mediump's ten bits on a phone.
const char* const kWaterFragment = R"(
precision highp float;
in vec3 vWorld;
in float vDistance;
uniform vec4 uColor;    // the water near the camera, alpha its opacity
uniform vec4 uDeep;     // far off
uniform vec4 uShallow;  // over the shore shelf
uniform vec4 uFoam;
uniform vec4 uWave;     // height, length, speed, time
uniform vec3 uCamera;
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uSky;
uniform int uShored;
uniform sampler2D uShore;
uniform vec4 uShoreRect;
uniform vec3 uShoreParams;  // range, foam width, deep distance
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
layout(location = 0) out vec4 fragColor;

// One travelling wave's slope along its direction, added into `slope`.
void Wave(inout vec2 slope, vec2 dir, float len, float amp, float speed, vec2 p, float t) {
    float k = 6.2831853 / len;
    slope += dir * (amp * k * cos(k * (dot(dir, p) - speed * t)));
}

void main() {
    float len = max(uWave.y, 0.01);
    float t = uWave.w;
    vec2 p = vWorld.xz;
    vec2 slope = vec2(0.0);
    float a = 0.025 * uWave.x;
    Wave(slope, vec2(0.8, 0.6), len, a * len, uWave.z, p, t);
    Wave(slope, vec2(-0.55, 0.835), len * 0.61, a * len * 0.6, uWave.z * 0.8, p, t);
    Wave(slope, vec2(0.24, -0.97), len * 0.37, a * len * 0.4, uWave.z * 0.6, p, t);
    Wave(slope, vec2(0.96, -0.28), len * 0.19, a * len * 0.25, uWave.z * 0.45, p, t);
    vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
    vec3 v = normalize(uCamera - vWorld);

    float shore = uShoreParams.x;
    if (uShored != 0) {
        vec2 uv = (p - uShoreRect.xy) * uShoreRect.zw;
        // Stored as sqrt(distance / range): finer steps near the shore. A texel's worth of noise
        // hides the 8-bit steps where the camera is close to the water.
        float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
        float s = clamp(texture(uShore, uv).r + (noise - 0.5) / 255.0, 0.0, 1.0);
        shore = s * s * uShoreParams.x;
    }
    float shelf = 1.0 - smoothstep(0.0, uShoreParams.x, shore);
    float far = smoothstep(0.0, max(uShoreParams.z, 1.0), vDistance);
    vec3 c = mix(uColor.rgb, uDeep.rgb, far);
    c = mix(c, uShallow.rgb, shelf * shelf * 0.7 * (1.0 - far));
    c *= uAmbient * 0.6 + uLightColor * (0.25 + 0.45 * max(dot(n, uLightDirection), 0.0));
    // The sky in the water at a glancing look, and the sun's glint.
    float facing = max(dot(n, v), 0.0);
    float fresnel = 0.04 + 0.96 * pow(1.0 - facing, 5.0);
    c = mix(c, uSky, fresnel * 0.6);
    vec3 h = normalize(uLightDirection + v);
    c += uLightColor * pow(max(dot(n, h), 0.0), 160.0) * 0.6;

    // Foam: a band along the shore, broken by the waves, and lines that roll in towards it.
    float width = max(uShoreParams.y, 0.01);
    float ripple = 0.5 + 0.5 * sin(p.x * 2.3 + t * 1.1) * sin(p.y * 1.9 - t * 0.9);
    float edge = 1.0 - smoothstep(width * 0.3, width * (0.6 + 0.5 * ripple), shore);
    float roll = sin(shore * 6.2831853 / (width * 1.6) - t * 2.2 + ripple * 1.5);
    float lines = smoothstep(0.8, 1.0, roll) * (1.0 - smoothstep(width, width * 2.2, shore)) * 0.5;
    float foam = clamp(edge * 0.9 + lines, 0.0, 1.0) * uFoam.a;
    c = mix(c, uFoam.rgb * min(uAmbient + uLightColor * 0.6, vec3(1.0)), foam);
    float alpha = mix(uColor.a * mix(1.0, 0.7, shelf), 1.0, max(foam, fresnel * 0.5));

    if (uFog != 0) {
        float f = clamp((vDistance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        c = mix(c, uFogColor, f);
    }
    fragColor = vec4(c, alpha);
}
)";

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

const char* const kSkyFragment = R"(
in vec3 vDirection;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
layout(location = 0) out vec4 fragColor;
void main() {
    float t = normalize(vDirection).y;
    vec4 c = t >= 0.0 ? mix(uHorizon, uTop, sqrt(t)) : mix(uHorizon, uBottom, sqrt(-t));
    fragColor = vec4(c.rgb, 1.0);
}
)";

}  // namespace engine::shaders
