#include "engine/render/mesh_generators.h"

#include <algorithm>
#include <cmath>

namespace engine::meshgen {
namespace {

// Front faces wind clockwise seen from outside; in coordinates that is cross(b - a, c - a)
// pointing along the outward normal. Triangles are oriented from their vertex normals so the
// generators need not track winding by hand (degenerate pole triangles keep their order).
void Tri(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    Vector3 g = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
    if (glm::dot(g, n) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

uint32_t Vert(MeshData& m, Vector3 p, Vector3 n, Vector2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return uint32_t(m.positions.size() - 1);
}

// Grid of (cols + 1) × (rows + 1) vertices already emitted from `base`, row-major.
void GridTriangles(MeshData& m, uint32_t base, int cols, int rows) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            uint32_t i00 = base + uint32_t(r * (cols + 1) + c);
            uint32_t i10 = i00 + 1, i01 = i00 + uint32_t(cols + 1), i11 = i01 + 1;
            Tri(m, i00, i01, i11);
            Tri(m, i00, i11, i10);
        }
}

}  // namespace

MeshData Box(const Vector3& size) {
    MeshData m;
    Vector3 h = size * 0.5f;
    struct Face {
        Vector3 n, u, v;
    };
    // u and v span the face so that (u, v) reads as (right, up) when looking at it from outside.
    const Face faces[6] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                           {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    for (const Face& f : faces) {
        uint32_t base = uint32_t(m.positions.size());
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                Vector3 p = f.n + f.u * float(2 * i - 1) + f.v * float(2 * j - 1);
                Vert(m, p * h, f.n, {float(i), float(j)});
            }
        GridTriangles(m, base, 1, 1);
    }
    return m;
}

MeshData Lathe(const std::vector<Vector2>& profile, int segments) {
    MeshData m;
    segments = std::max(segments, 3);
    size_t n = profile.size();
    if (n < 2) return m;
    // Profile normals: from the neighbouring points, one-sided where a point repeats (a crease).
    // The outward normal of a bottom-to-top tangent (dr, dy) is (dy, -dr).
    struct P {
        Vector2 p, n;
        float v;
    };
    std::vector<float> len(n, 0);
    for (size_t i = 1; i < n; ++i) len[i] = len[i - 1] + glm::length(profile[i] - profile[i - 1]);
    float total = std::max(len[n - 1], 1e-6f);
    std::vector<P> pts;
    for (size_t i = 0; i < n; ++i) {
        bool dupPrev = i > 0 && profile[i] == profile[i - 1];
        bool dupNext = i + 1 < n && profile[i] == profile[i + 1];
        if (dupPrev) continue;  // emitted as the second half of the crease below
        auto tangentTo = [&](size_t a, size_t b) {
            return SafeNormalize(Vector3(profile[b] - profile[a], 0));
        };
        auto normalOf = [](Vector3 t) { return Vector2(t.y, -t.x); };
        size_t prev = i, next = i;
        if (i > 0) prev = i - 1;
        if (dupNext) {
            // Crease: the lower half takes the incoming edge, the upper half the outgoing one.
            size_t after = i + 2 < n ? i + 2 : i + 1;
            Vector2 nIn = i > 0 ? normalOf(tangentTo(prev, i)) : normalOf(tangentTo(i, after));
            Vector2 nOut = normalOf(tangentTo(i + 1, after));
            pts.push_back({profile[i], nIn, len[i] / total});
            pts.push_back({profile[i], nOut, len[i] / total});
            continue;
        }
        if (i + 1 < n) next = i + 1;
        Vector3 t = tangentTo(prev, next);
        pts.push_back({profile[i], normalOf(t), len[i] / total});
    }
    // Rows of the lathe; a crease gives two rows at the same height with different normals.
    int rows = int(pts.size());
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * float(s) / float(segments);
            float sa = std::sin(a), ca = std::cos(a);
            const P& q = pts[size_t(r)];
            Vector2 pn = q.n;
            // At a closed end (radius 0) the normal points along the axis.
            Vector3 nrm = SafeNormalize(Vector3(pn.x * sa, pn.y, pn.x * ca));
            Vert(m, {q.p.x * sa, q.p.y, q.p.x * ca}, nrm, {float(s) / float(segments), q.v});
        }
    for (int r = 0; r + 1 < rows; ++r) {
        if (pts[size_t(r)].p == pts[size_t(r + 1)].p) continue;  // the two halves of a crease
        for (int s = 0; s < segments; ++s) {
            uint32_t i00 = uint32_t(r * (segments + 1) + s);
            uint32_t i10 = i00 + 1, i01 = i00 + uint32_t(segments + 1), i11 = i01 + 1;
            bool bottomClosed = pts[size_t(r)].p.x == 0, topClosed = pts[size_t(r + 1)].p.x == 0;
            if (!bottomClosed) Tri(m, i00, i01, i10);
            if (!topClosed) Tri(m, i10, i01, i11);
        }
    }
    return m;
}

MeshData Sphere(float radius, int segments, int rings) {
    rings = std::max(rings, 2);
    std::vector<Vector2> prof;
    for (int r = 0; r <= rings; ++r) {
        float t = -kPi / 2 + kPi * float(r) / float(rings);
        prof.push_back({radius * std::cos(t), radius * std::sin(t)});
    }
    prof.front().x = prof.back().x = 0;
    MeshData m = Lathe(prof, segments);
    for (size_t i = 0; i < m.positions.size(); ++i) m.normals[i] = SafeNormalize(m.positions[i]);
    return m;
}

MeshData Capsule(float radius, float height, int segments, int capRings) {
    capRings = std::max(capRings, 2);
    float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<Vector2> prof;
    for (int r = 0; r <= capRings; ++r) {  // bottom cap, pole to equator
        float t = -kPi / 2 + (kPi / 2) * float(r) / float(capRings);
        prof.push_back({radius * std::cos(t), -half + radius * std::sin(t)});
    }
    for (int r = 0; r <= capRings; ++r) {  // top cap, equator to pole
        float t = (kPi / 2) * float(r) / float(capRings);
        prof.push_back({radius * std::cos(t), half + radius * std::sin(t)});
    }
    prof.front().x = prof.back().x = 0;
    if (half == 0) prof.erase(prof.begin() + capRings + 1);  // the two equators coincide
    MeshData m = Lathe(prof, segments);
    for (size_t i = 0; i < m.positions.size(); ++i) {
        Vector3 p = m.positions[i];
        Vector3 c(0, std::clamp(p.y, -half, half), 0);
        m.normals[i] = SafeNormalize(p - c);
    }
    return m;
}

MeshData Cylinder(float radius, float height, int segments) {
    float h = height * 0.5f;
    return Lathe({{0, -h}, {radius, -h}, {radius, -h}, {radius, h}, {radius, h}, {0, h}}, segments);
}

MeshData Cone(float radius, float height, int segments) {
    float h = height * 0.5f;
    return Lathe({{0, -h}, {radius, -h}, {radius, -h}, {0, h}}, segments);
}

MeshData Plane(float width, float depth, int cellsX, int cellsZ) {
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    MeshData m;
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x) {
            float u = float(x) / float(cellsX), v = float(z) / float(cellsZ);
            Vert(m, {(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
        }
    GridTriangles(m, 0, cellsX, cellsZ);
    return m;
}

MeshData Quad(float width, float height) {
    MeshData m;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            Vert(m, {(float(x) - 0.5f) * width, (float(y) - 0.5f) * height, 0}, {0, 0, -1},
                 {float(x), float(y)});
    GridTriangles(m, 0, 1, 1);
    return m;
}

MeshData Cap(float radius, float width, float height, int segments) {
    segments = std::max(segments, 1);
    radius = std::max(radius, 1e-4f);
    MeshData m;
    for (int y = 0; y <= segments; ++y)
        for (int x = 0; x <= segments; ++x) {
            const float u = float(x) / float(segments), v = float(y) / float(segments);
            const float yaw = (u - 0.5f) * width / radius, pitch = (v - 0.5f) * height / radius;
            const Vector3 n(std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch));
            Vert(m, n * radius, n, {u, v});
        }
    GridTriangles(m, 0, segments, segments);
    return m;
}

MeshData Torus(float radius, float tube, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    MeshData m;
    for (int s = 0; s <= sides; ++s)
        for (int g = 0; g <= segments; ++g) {
            float a = 2 * kPi * float(g) / float(segments), b = 2 * kPi * float(s) / float(sides);
            Vector3 dir(std::sin(a), 0, std::cos(a));
            Vector3 n = dir * std::cos(b) + Vector3(0, std::sin(b), 0);
            Vert(m, dir * radius + n * tube, n, {float(g) / float(segments), float(s) / float(sides)});
        }
    GridTriangles(m, 0, segments, sides);
    return m;
}

}  // namespace engine::meshgen
