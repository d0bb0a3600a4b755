/*
 * Records where an object has been and draws the path as a ribbon. LateUpdate() drops expired
 * points from the front of mPoints and adds new ones at the back, so the deque runs from oldest to
 * newest. Collect() leaves it unchanged: it works on a copy, adds the current position and builds
 * the mesh anew for the camera position of the queue it is given.
 */
#include "engine/render/trail_renderer.h"

#include "engine/core/world.h"

namespace engine {

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    mPoints.clear();  // a trail switched back on starts afresh, not with a streak from its old spot
}

void TrailRenderer::LateUpdate() {
    // Points expire before the emitting test, so a trail that has stopped emitting still drains
    // away.
    double now = world().time().time;
    while (!mPoints.empty() && now - mPoints.front().born > double(time)) mPoints.pop_front();
    if (!emitting) return;
    Vector3 p = transform().position();
    if (mPoints.empty() || glm::length(p - mPoints.back().position) >= minVertexDistance)
        mPoints.push_back({p, now});
}

void TrailRenderer::Collect(RenderQueue& q) {
    double now = world().time().time;
    // The dropped points, oldest first, then the object itself as the head.
    std::vector<Point> pts(mPoints.begin(), mPoints.end());
    Vector3 head = transform().position();
    // Skipped when the head sits exactly on the last point, since a zero-length segment has no
    // direction.
    if (emitting && (pts.empty() || head != pts.back().position)) pts.push_back({head, now});
    if (pts.size() < 2) return;
    Vector3 cam = q.cameraPosition();
    MeshData g;
    size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = pts[i].position;
        Vector3 along = i + 1 < n ? pts[i + 1].position - p : p - pts[i - 1].position;
        // Perpendicular to both the path and the line to the camera, which turns the ribbon's flat
        // side to the viewer.
        Vector3 side = SafeNormalize(glm::cross(along, cam - p));
        // 0 at the head (newest), 1 at the tail.
        float age = time > 0 ? float(std::clamp((now - pts[i].born) / double(time), 0.0, 1.0)) : 0.0f;
        // Half the width goes to each side: with the default widths, age 0.5 gives a width of 0.1
        // and w = 0.05.
        float w = mathf::Lerp(startWidth, endWidth, age) * 0.5f;
        Color c = Color::Lerp(startColor, endColor, age);
        float v = float(i) / float(n - 1);
        g.positions.push_back(p - side * w);
        g.positions.push_back(p + side * w);
        g.uvs.push_back({v, 0});
        g.uvs.push_back({v, 1});
        g.colors.push_back(c);
        g.colors.push_back(c);
        if (i + 1 < n) {
            // Point i owns vertices 2i and 2i + 1, so i = 1 gives the triangles 2, 3, 5 and 2, 5,
            // 4.
            uint32_t b = uint32_t(2 * i);
            g.indices.insert(g.indices.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
        }
    }
    DrawItem style = RenderQueue::SpriteStyle();
    Texture* tex = nullptr;
    int queueNo = 3000;
    if (material) {
        DrawItem m = material->Style();
        // Opaque is replaced by Alpha because the fade lies in the vertex colours' alpha.
        style.blend = m.blend == BlendMode::Opaque ? BlendMode::Alpha : m.blend;
        style.color = m.color;
        style.fog = m.fog;
        tex = material->mainTexture.get();
        queueNo = std::max(material->Queue(), 3000);
    }
    Vector3 mid = pts[n / 2].position;
    q.AddGeometry(g, Matrix4(1.0f), style, tex, SortKey{queueNo, sortingLayer, sortingOrder}, mid);
}

void TrailRenderer::Reflect(TypeInfo<TrailRenderer>& t) {
    t.Inherit<Renderer>();
    t.Field("time", &TrailRenderer::time);
    t.Field("startWidth", &TrailRenderer::startWidth);
    t.Field("endWidth", &TrailRenderer::endWidth);
    t.Field("startColor", &TrailRenderer::startColor);
    t.Field("endColor", &TrailRenderer::endColor);
    t.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    t.Field("emitting", &TrailRenderer::emitting);
    t.Field("material", &TrailRenderer::material);
    t.Method("Clear", &TrailRenderer::Clear);
}

}  // namespace engine

using engine::TrailRenderer;
ENGINE_REGISTER_COMPONENT(TrailRenderer);
