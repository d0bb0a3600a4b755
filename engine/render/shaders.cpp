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
