/*
 * Builds a picture of how far the water plane is from the nearest ground shape and hands it to the
 * sea's material. Start and LateUpdate lead to Refresh, which gathers shapes from the colliders,
 * stops if they equal the last set, then frames the area, bakes it and fills the texture. Shapes
 * are already in world space, so Distance needs no transforms. Bake stores a square root that
 * BakedDistance squares again, so the two must change together.
 */
#include "game/actors/sea_shore.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace shore {

Vector2 Shape::HalfSpanXZ() const {
    switch (kind) {
        case Kind::Box: {
            Vector2 h(0, 0);
            // Adds up what each half axis covers along x and z. A box with half extents of 1,
            // turned 45 degrees about y, spans 0.707 + 0.707 = 1.414 each way.
            for (int i = 0; i < 3; ++i)
                h += Vector2(std::abs(axes[i].x), std::abs(axes[i].z)) * half[i];
            return h;
        }
        case Kind::Sphere:
            return Vector2(radius);
        case Kind::Segment:
            return Vector2(std::abs(tip.x), std::abs(tip.z)) + Vector2(radius);
    }
    return Vector2(0);
}

float Distance(const Shape& s, const Vector3& p) {
    const Vector3 d = p - s.centre;
    switch (s.kind) {
        case Shape::Kind::Box: {
            Vector3 out(0);
            // Measures in the box's own axes how far the point overshoots each face; an overshoot
            // of 0 on all three means it is inside. With half 1, a point 3 along one axis is 2
            // away.
            for (int i = 0; i < 3; ++i) out[i] = std::max(std::abs(glm::dot(d, s.axes[i])) - s.half[i], 0.0f);
            return glm::length(out);
        }
        case Shape::Kind::Sphere:
            return std::max(glm::length(d) - s.radius, 0.0f);
        case Shape::Kind::Segment: {
            const float len2 = glm::dot(s.tip, s.tip);
            // Finds the nearest point on the centre line, where -1 and 1 are the two ends. With
            // tip (0, 0, 2) and d (3, 0, 5), 10 / 4 = 2.5 is clamped to 1, the end. A zero tip
            // would divide by zero, so it is measured as a sphere.
            const float t = len2 > 0 ? std::clamp(glm::dot(d, s.tip) / len2, -1.0f, 1.0f) : 0.0f;
            return std::max(glm::length(d - s.tip * t) - s.radius, 0.0f);
        }
    }
    return 0;
}

std::vector<uint8_t> Bake(const std::vector<Shape>& shapes, float height, Vector2 min, Vector2 size, int columns,
                          int rows, float range) {
    // 255 means `range` or farther, so texels that no shape reaches keep the right value without a
    // visit.
    std::vector<uint8_t> out(size_t(columns) * size_t(rows), 255);
    if (columns <= 0 || rows <= 0 || range <= 0) return out;
    const Vector2 texel(size.x / float(columns), size.y / float(rows));
    for (const Shape& s : shapes) {
        // Only the texels the shape can reach within the range.
        const Vector2 reach = s.HalfSpanXZ() + Vector2(range);
        const Vector2 lo = (Vector2(s.centre.x, s.centre.z) - reach - min) / texel;
        const Vector2 hi = (Vector2(s.centre.x, s.centre.z) + reach - min) / texel;
        const int x0 = std::max(int(std::floor(lo.x)), 0), x1 = std::min(int(std::ceil(hi.x)), columns - 1);
        const int y0 = std::max(int(std::floor(lo.y)), 0), y1 = std::min(int(std::ceil(hi.y)), rows - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Samples at the middle of the texel, hence the half.
                const Vector3 p(min.x + (float(x) + 0.5f) * texel.x, height, min.y + (float(y) + 0.5f) * texel.y);
                // The root gives the water near the shore more of the 256 levels: with range 4, a
                // distance of 1 gives sqrt(0.25) = 0.5 and is stored as 128, where a linear scale
                // would store 64.
                const float d = std::sqrt(std::clamp(Distance(s, p) / range, 0.0f, 1.0f));
                uint8_t& v = out[size_t(y) * size_t(columns) + size_t(x)];
                // Keeps the nearest shape's value, whatever order the shapes come in.
                v = std::min(v, uint8_t(std::lround(std::clamp(d, 0.0f, 1.0f) * 255.0f)));
            }
    }
    return out;
}

}  // namespace shore

void SeaShore::Reflect(engine::TypeInfo<SeaShore>& t) {
    t.Field("range", &SeaShore::range);
    t.Field("texelsPerMetre", &SeaShore::texelsPerMetre);
    t.Field("checkInterval", &SeaShore::checkInterval);
}

void SeaShore::Start() {
    if (Draws()) Refresh();
}

void SeaShore::LateUpdate() {
    // While nothing draws, mNextCheck stays put, so the first frame that can draw refreshes at
    // once.
    if (world().time().time < mNextCheck || !Draws()) return;
    Refresh();
}

bool SeaShore::Draws() const {
    auto* rs = world().Get<engine::RenderSystem>();
    return rs && rs->device() && rs->device()->TakesDraws();
}

std::vector<shore::Shape> SeaShore::FindShapes() const {
    std::vector<shore::Shape> shapes;
    const int layer = world().settings().NameToLayer("Ground");
    if (layer < 0) return shapes;
    for (auto* c : world().FindObjectsOfType<engine::Collider>()) {
        if (c->isTrigger || !c->isActiveAndEnabled() || c->gameObject().layer() != layer) continue;
        // A kinematic body passes, so islands moved that way still count as shore.
        if (auto* body = c->attachedRigidbody(); body && !body->isKinematic) continue;  // balls, pins
        engine::physics::ShapeDesc desc;
        std::string why;
        if (!c->Describe(desc, why)) continue;
        const engine::Matrix4 m = c->transform().LocalToWorld();
        const glm::mat3 basis(m);
        const Vector3 scale = c->transform().lossyScale();
        const float maxScale = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        shore::Shape s;
        auto box = [&](Vector3 centre, Vector3 size) {
            s.kind = shore::Shape::Kind::Box;
            s.centre = Vector3(m * engine::Vector4(centre, 1));
            for (int i = 0; i < 3; ++i) {
                Vector3 axis(0);
                axis[i] = size[i] * 0.5f;
                // Takes half an edge through the collider's rotation and then the object's matrix,
                // so its length includes the scale: size 4 at scale 2 gives a half extent of 4. A
                // zero length gets a zero axis instead of a division by zero.
                const Vector3 w = basis * (desc.rotation * axis);
                s.half[i] = glm::length(w);
                s.axes[i] = s.half[i] > 0 ? w / s.half[i] : Vector3(0);
            }
        };
        switch (desc.type) {
            case engine::physics::ShapeType::Box:
                box(desc.center, desc.size);
                break;
            case engine::physics::ShapeType::Sphere:
                s.kind = shore::Shape::Kind::Sphere;
                s.centre = Vector3(m * engine::Vector4(desc.center, 1));
                // A sphere has one radius, so uneven scale is covered by the largest of the three.
                s.radius = desc.radius * maxScale;
                break;
            case engine::physics::ShapeType::Capsule:
            case engine::physics::ShapeType::Cylinder: {
                Vector3 axis(0);
                const bool capsule = desc.type == engine::physics::ShapeType::Capsule;
                // The capsule's height includes its round ends, so they come off here and Distance
                // adds them back as the radius: height 2 and radius 0.5 leave a half line of 0.5.
                axis[std::clamp(desc.direction, 0, 2)] =
                    std::max(desc.height * 0.5f - (capsule ? desc.radius : 0.0f), 0.0f);
                s.kind = shore::Shape::Kind::Segment;
                s.centre = Vector3(m * engine::Vector4(desc.center, 1));
                s.tip = basis * (desc.rotation * axis);
                s.radius = desc.radius * maxScale;
                break;
            }
            case engine::physics::ShapeType::ConvexMesh:
            case engine::physics::ShapeType::TriangleMesh: {
                // Moves on to the next collider, so no default shape is pushed for an empty mesh.
                if (!desc.mesh || desc.mesh->vertices.empty()) continue;
                Vector3 lo(INFINITY), hi(-INFINITY);
                for (const Vector3& v : desc.mesh->vertices) lo = glm::min(lo, v), hi = glm::max(hi, v);
                // A mesh is measured as the box around its vertices, not by its triangles.
                box(desc.center + (lo + hi) * 0.5f * desc.meshScale, (hi - lo) * desc.meshScale);
                break;
            }
        }
        shapes.push_back(s);
    }
    return shapes;
}

void SeaShore::Refresh() {
    mNextCheck = world().time().time + checkInterval;
    std::vector<shore::Shape> shapes = FindShapes();
    // mBaked lets the first call through even when no shapes were found, so the material's shore
    // texture is still cleared below.
    if (mBaked && shapes == mShapes) return;
    mShapes = std::move(shapes);
    mBaked = true;
    auto* renderer = GetComponent<engine::MeshRenderer>();
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!renderer || !filter || !filter->mesh || range <= 0) return;

    // The sea's own extent, and within it the islands' area and the range around it.
    Vector3 lo, hi;
    filter->mesh->data().Bounds(lo, hi);
    const engine::Matrix4 m = transform().LocalToWorld();
    Vector2 seaMin(INFINITY), seaMax(-INFINITY), min(INFINITY), max(-INFINITY);
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: 5 takes hi.x, lo.y, hi.z. All eight are needed because a
        // rotated sea can have its world extremes at any of them.
        const Vector3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        const Vector3 w(m * engine::Vector4(corner, 1));
        seaMin = glm::min(seaMin, Vector2(w.x, w.z));
        seaMax = glm::max(seaMax, Vector2(w.x, w.z));
    }
    const float height = transform().position().y;
    for (const auto& s : mShapes) {
        const Vector2 c(s.centre.x, s.centre.z), reach = s.HalfSpanXZ() + Vector2(range);
        min = glm::min(min, c - reach);
        max = glm::max(max, c + reach);
    }
    // Cuts the area to the sea's extent; if the two do not overlap, max ends up at or below min
    // and the next test drops the picture.
    min = glm::max(min, seaMin);
    max = glm::min(max, seaMax);
    engine::Material& material = renderer->material();
    if (mShapes.empty() || max.x <= min.x || max.y <= min.y) {
        material.shoreTexture.reset();
        mMask.reset();
        return;
    }
    mMin = min;
    mSize = max - min;
    const float perMetre = std::max(texelsPerMetre, 0.1f);
    // 20 m at 6 texels per metre gives 120 columns; 100 m would ask for 600 and gets 512, so its
    // texels are wider.
    const int columns = std::clamp(int(std::ceil(mSize.x * perMetre)), 8, 512);
    const int rows = std::clamp(int(std::ceil(mSize.y * perMetre)), 8, 512);
    const std::vector<uint8_t> distance = shore::Bake(mShapes, height, min, mSize, columns, rows, range);
    engine::Image image;
    image.width = columns;
    image.height = rows;
    image.rgba.resize(distance.size() * 4);
    for (size_t i = 0; i < distance.size(); ++i) {
        uint8_t* p = &image.rgba[i * 4];
        p[0] = p[1] = p[2] = distance[i];
        p[3] = 255;
    }
    // The texture is reused while its size holds, and its settings are made only along with a new
    // one.
    if (!mMask || mMask->width() != columns || mMask->height() != rows) {
        mMask = std::make_shared<engine::Texture>(std::move(image));
        mMask->assetPath = gameObject().name + " (shore)";
        mMask->wrapMode = engine::WrapMode::Clamp;
        mMask->mipmaps = false;
    } else {
        mMask->EditImage() = std::move(image);
        mMask->Apply();
    }
    world().log().Debug(fmt::format("sea shore: {} shapes, {} x {} texels", mShapes.size(), columns, rows));
    material.shoreTexture = mMask;
    // The last two hold 1 / size, so subtracting min and multiplying maps a world point to 0..1
    // across the picture.
    material.shoreRect = engine::Vector4(min.x, min.y, 1.0f / mSize.x, 1.0f / mSize.y);
    material.shoreRange = range;
}

float SeaShore::BakedDistance(float x, float z) const {
    if (!mMask || mSize.x <= 0 || mSize.y <= 0) return range;
    const engine::Image& img = mMask->image();
    // Rounding down keeps a point just outside the low edge at -1, to be rejected below; plain
    // truncation would put it in column 0.
    const int col = int(std::floor((x - mMin.x) / mSize.x * float(img.width)));
    const int row = int(std::floor((z - mMin.y) / mSize.y * float(img.height)));
    if (col < 0 || row < 0 || col >= img.width || row >= img.height) return range;
    const float root = float(img.At(col, row)[0]) / 255.0f;
    // Undoes the root taken in Bake: 128 / 255 is 0.502, which squared and multiplied by a range
    // of 4 gives about 1.01 m.
    return root * root * range;
}

ENGINE_REGISTER_COMPONENT(SeaShore);

}  // namespace game
