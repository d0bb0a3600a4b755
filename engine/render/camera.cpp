/*
 * Places cameras in the world and converts points between world, viewport and screen. The
 * conversions share one pixel rectangle, from PixelRect, and two matrices worked out afresh on
 * each call, so a changed field or transform counts at once. Enabled cameras sign up with the
 * render system when the world has one.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

// Without a render system the world is searched directly. The strict comparison keeps the first
// one found when depths are equal.
Camera* Camera::main(World& world) {
    if (auto* rs = world.Get<RenderSystem>()) return rs->MainCamera();
    std::vector<Camera*> all = world.FindObjectsOfType<Camera>();
    Camera* best = nullptr;
    for (Camera* c : all)
        if (c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera") &&
            (!best || c->depth < best->depth))
            best = c;
    return best;
}

// The rect is cut to the target before rounding: x 0.5 with width 0.75 on a 540 pixel target gives
// x 270 and width 270.
void Camera::PixelRect(int& x, int& y, int& w, int& h) const {
    int tw, th;
    if (targetTexture) {
        tw = targetTexture->width();
        th = targetTexture->height();
    } else {
        const auto& p = world().platform();
        tw = p.screenWidth;
        th = p.screenHeight;
    }
    float rx = std::clamp(rect.x, 0.0f, 1.0f), ry = std::clamp(rect.y, 0.0f, 1.0f);
    float rw = std::clamp(rect.z, 0.0f, 1.0f - rx), rh = std::clamp(rect.w, 0.0f, 1.0f - ry);
    x = int(std::lround(rx * float(tw)));
    y = int(std::lround(ry * float(th)));
    // At least one pixel each way, which keeps aspect and ScreenToWorldPoint from dividing by
    // zero.
    w = std::max(int(std::lround(rw * float(tw))), 1);
    h = std::max(int(std::lround(rh * float(th))), 1);
}

int Camera::pixelWidth() const {
    int x, y, w, h;
    PixelRect(x, y, w, h);
    return w;
}

int Camera::pixelHeight() const {
    int x, y, w, h;
    PixelRect(x, y, w, h);
    return h;
}

float Camera::aspect() const {
    return float(pixelWidth()) / float(pixelHeight());
}

Matrix4 Camera::worldToCameraMatrix() const {
    // Scale is ignored: a scaled camera object still sees the world in metres.
    Matrix4 m =
        glm::translate(Matrix4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(m);
}

Matrix4 Camera::projectionMatrix() const {
    // The far plane is kept beyond the near one, since equal planes would make the matrix divide
    // by zero: near 0.3 with far 0.1 uses 0.301.
    float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        // A size of 5 on a 540x960 screen spans 5 up and 2.8125 to each side.
        float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    Vector4 v = worldToCameraMatrix() * Vector4(p, 1);
    Vector4 c = projectionMatrix() * v;
    // A point in the camera's own plane has no projection, so the centre is returned. Behind a
    // perspective camera w is negative and x and y come out mirrored; callers must check z.
    if (std::abs(c.w) < 1e-9f) return {0.5f, 0.5f, v.z};
    return {(c.x / c.w + 1) * 0.5f, (c.y / c.w + 1) * 0.5f, v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const {
    int x, y, w, h;
    PixelRect(x, y, w, h);
    Vector3 v = WorldToViewportPoint(p);
    return {float(x) + v.x * float(w), float(y) + v.y * float(h), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    int x, y, w, h;
    PixelRect(x, y, w, h);
    // Pixels become -1..1 across the rect: 405 of 540 gives 0.5.
    float nx = (s.x - float(x)) / float(w) * 2 - 1, ny = (s.y - float(y)) / float(h) * 2 - 1;
    Matrix4 invProj = glm::inverse(projectionMatrix());
    Vector4 pv = invProj * Vector4(nx, ny, 0, 1);  // a point on the ray, in view space
    Vector3 view = Vector3(pv) / pv.w;
    Vector3 local;
    if (orthographic) {
        local = {view.x, view.y, s.z};
    } else {
        // Perspective rays pass through the eye, so scaling the point moves it along its ray until
        // its depth is s.z.
        local = view * (s.z / view.z);
    }
    return Vector3(glm::inverse(worldToCameraMatrix()) * Vector4(local, 1));
}

// Two points one unit apart in depth give the direction, which works for both projections; the ray
// starts at the near plane.
Ray Camera::ScreenPointToRay(const Vector2& s) const {
    Vector3 a = ScreenToWorldPoint({s.x, s.y, nearClipPlane});
    Vector3 b = ScreenToWorldPoint({s.x, s.y, nearClipPlane + 1});
    return {a, SafeNormalize(b - a)};
}

void Camera::OnEnable() {
    if (auto* rs = world().Get<RenderSystem>()) rs->Add(*this);
}

void Camera::OnDisable() {
    if (auto* rs = world().Get<RenderSystem>()) rs->Remove(*this);
}

// The strings are set apart from the C++ names, so renaming a member does not rename its field.
void Camera::Reflect(TypeInfo<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("depth", &Camera::depth);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("cullingMask", &Camera::cullingMask);
    t.Field("rect", &Camera::rect);
    t.Field("targetTexture", &Camera::targetTexture);
}

}  // namespace engine

using engine::Camera;
ENGINE_REGISTER_COMPONENT(Camera);
