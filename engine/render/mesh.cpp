/*
 * Turns mesh assets into vertex data and keeps the device copy in step with it. Loading starts
 * from a path: built-in names go to the generators, other paths to a recursive JSON reader that
 * fills one MeshData from raw arrays, a generator or placed parts. Coarser versions come from
 * running the same generator or JSON again at a lower detail. A Mesh has a version number that
 * Edit raises; the device copy and the cached bounding sphere compare their own number with it to
 * know when they are stale.
 */
#include "engine/render/mesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/mesh_generators.h"

namespace engine {

// Creates the device copy on first use with this device and uploads again only when the version
// has moved since, so several edits between draws cost one upload. Returns 0 without a device or
// without indices.
uint32_t Mesh::DeviceMesh(const std::shared_ptr<RenderDevice>& device) {
    if (!device || mData.indices.empty()) return 0;
    if (mGpu.On(device)) {
        if (mGpu.version != mVersion) {
            device->UpdateMesh(mGpu.id, mData);
            mGpu.version = mVersion;
        }
        return mGpu.id;
    }
    mGpu.Set(device, device->CreateMesh(mData, false), mVersion);
    return mGpu.id;
}

// The centre is the middle of the bounding box and the radius reaches the farthest vertex, so a
// unit cube gives 0.87 (the root of 0.75). The result is cached per version; the cache starts at
// version 0 and the data at 1, so the first call measures. Call Edit again for later changes,
// because writing through an old reference does not raise the version.
void Mesh::BoundingSphere(Vector3& centre, float& radius) const {
    if (mSphereVersion != mVersion) {
        Vector3 mn, mx;
        mData.Bounds(mn, mx);
        Vector3 c = (mn + mx) * 0.5f;
        float r2 = 0;
        // Squared distances are compared so that a single square root is enough.
        for (const auto& p : mData.positions) r2 = std::max(r2, glm::dot(p - c, p - c));
        mSphere = Vector4(c, std::sqrt(r2));
        mSphereVersion = mVersion;
    }
    centre = Vector3(mSphere);
    radius = mSphere.w;
}

namespace {

// The round builtins at a fraction of their 24 segments (the torus's 32). A ring of n segments
// misses the true circle by r (1 - cos(pi / n)): half a pixel at 12 segments for a mesh up to
// 28 pixels tall, at 8 segments up to 12 (its bounding sphere; the round part is smaller still).
MeshData BuiltinData(std::string_view name, float detail) {
    // Rounds the scaled count and holds it at the least the shape can be built with: 24 segments
    // at a third give 8, 16 rings give 5.
    auto n = [detail](int full, int least) { return std::max(least, int(std::lround(float(full) * detail))); };
    if (name == "Cube") return meshgen::Box();
    if (name == "Sphere") return meshgen::Sphere(0.5f, n(24, 3), n(16, 2));
    if (name == "Capsule") return meshgen::Capsule(0.5f, 2.0f, n(24, 3), n(8, 2));
    if (name == "Cylinder") return meshgen::Cylinder(0.5f, 2.0f, n(24, 3));
    if (name == "Plane") return meshgen::Plane();
    if (name == "Quad") return meshgen::Quad();
    if (name == "Torus") return meshgen::Torus(0.5f, 0.2f, n(32, 3), n(16, 3));
    if (name == "Cone") return meshgen::Cone(0.5f, 1.0f, n(24, 3));
    // Empty data marks an unknown name; Builtin turns it into null.
    return {};
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Builtin(std::string_view name) {
    MeshData d = BuiltinData(name, 1);
    if (d.indices.empty()) return nullptr;
    auto mesh = std::make_shared<Mesh>(std::move(d));
    // These three have no segment counts to scale, so a coarser version would have the same
    // triangles.
    if (name != "Cube" && name != "Plane" && name != "Quad") {
        std::vector<MeshLod> lods;
        // Listed finest first, with falling pixel heights, as SetLods expects: a sphere has 12
        // segments and 8 rings below 28 pixels, then 8 and 5 below 12.
        for (auto [detail, below] : {std::pair{0.5f, 28.0f}, std::pair{1.0f / 3, 12.0f}})
            lods.push_back({below, std::make_shared<Mesh>(BuiltinData(name, detail))});
        mesh->SetLods(std::move(lods));
    }
    return mesh;
}

namespace {

// State carried through one parse. `error` refers to the caller's string, `where` is the path of
// the part being read, and the readers below return false once they have written an error.
struct Reader {
    std::string& error;
    std::string where;
    float detail = 1;  // scales segments, rings and cells (coarser versions)

    // A generator's count at this reader's detail, never below `least`.
    int Detailed(int n, int least) const {
        // At full detail the count passes through untouched. Below it, 24 at 0.5 becomes 12, and 5
        // at 0.1 stops at `least`.
        return detail >= 1 ? n : std::max(least, int(std::lround(float(n) * detail)));
    }

    // Returns false so that callers can report and leave in one statement. Inside the second part,
    // a bad radius reads "parts[1].radius: expected a number".
    bool Fail(const std::string& field, const std::string& msg) {
        error = (where.empty() ? "" : where + ".") + field + ": " + msg;
        return false;
    }
    bool Number(const Json& j, const char* key, float& out) {
        // A missing key is no error: `out` keeps the default the caller put there.
        if (!j.contains(key)) return true;
        if (!j[key].is_number()) return Fail(key, "expected a number");
        out = j[key].get<float>();
        return true;
    }
    bool Int(const Json& j, const char* key, int& out, int lo, int hi) {
        if (!j.contains(key)) return true;
        // The range is checked on the wide type before narrowing to int, so a huge number cannot
        // wrap into the allowed range.
        if (!j[key].is_number_integer() || j[key].get<long long>() < lo || j[key].get<long long>() > hi)
            return Fail(key, fmt::format("expected a whole number in {}..{}", lo, hi));
        out = j[key].get<int>();
        return true;
    }
    // [x, y(, z(, w))] as a vector of N floats.
    template <int N>
    bool Vec(const Json& j, const std::string& field, float* out) {
        if (!j.is_array() || j.size() != size_t(N)) return Fail(field, fmt::format("expected {} numbers", N));
        for (int i = 0; i < N; ++i) {
            if (!j[size_t(i)].is_number()) return Fail(field, fmt::format("expected {} numbers", N));
            out[i] = j[size_t(i)].get<float>();
        }
        return true;
    }
    // Either a flat list of numbers or a list of N-number lists.
    template <int N, class V>
    bool List(const Json& j, const char* key, std::vector<V>& out) {
        if (!j.contains(key)) return true;
        const Json& a = j[key];
        if (!a.is_array()) return Fail(key, "expected a list");
        // The first element decides the form for the whole list, and an element of the other form
        // then fails with its index. With N = 3, six plain numbers make two vectors and seven are
        // refused. An empty list gives an empty result.
        bool flat = !a.empty() && a[0].is_number();
        if (flat && a.size() % N != 0)
            return Fail(key, fmt::format("{} numbers is not a multiple of {}", a.size(), N));
        size_t n = flat ? a.size() / N : a.size();
        out.resize(n);
        for (size_t i = 0; i < n; ++i) {
            float f[4] = {0, 0, 0, 1};
            std::string field = fmt::format("{}[{}]", key, i);
            if (flat) {
                for (int k = 0; k < N; ++k) {
                    if (!a[i * N + size_t(k)].is_number()) return Fail(field, "expected a number");
                    f[k] = a[i * N + size_t(k)].get<float>();
                }
            } else if (!Vec<N>(a[i], field, f)) {
                return false;
            }
            if constexpr (std::is_same_v<V, Color>)
                out[i] = Color(f[0], f[1], f[2], N == 4 ? f[3] : 1.0f);
            else
                for (int k = 0; k < N; ++k) out[i][k] = f[k];
        }
        return true;
    }
};

bool ParsePiece(const Json& j, MeshData& out, Reader& r);

bool ParseGenerator(const Json& j, MeshData& out, Reader& r) {
    if (!j["generator"].is_string()) return r.Fail("generator", "expected a name");
    std::string g = j["generator"].get<std::string>();
    // These defaults stay in force for keys the file leaves out; a cone is half as tall as the
    // other shapes.
    float radius = 0.5f, height = g == "cone" ? 1.0f : 2.0f, tube = 0.2f, width = 10, depth = 10;
    int segments = 24, rings = 16, cells = 10;
    if (!r.Number(j, "radius", radius) || !r.Number(j, "height", height) || !r.Number(j, "tube", tube) ||
        !r.Number(j, "width", width) || !r.Number(j, "depth", depth) ||
        !r.Int(j, "segments", segments, 3, 512) || !r.Int(j, "rings", rings, 2, 512) ||
        !r.Int(j, "cells", cells, 1, 512))
        return false;
    // Noted before scaling because a cap without "segments" starts from 8 instead of the shared
    // 24. At detail 0.5 it gets 4, while a cap that asks for 24 gets 12.
    const bool givenSegments = j.contains("segments");
    // Scaling comes after the range checks, so the limits apply to the number written in the file.
    segments = r.Detailed(segments, 3);
    rings = r.Detailed(rings, 2);
    cells = r.Detailed(cells, 1);
    if (g == "box") {
        float s[3] = {1, 1, 1};
        if (j.contains("size") && !r.Vec<3>(j["size"], "size", s)) return false;
        out = meshgen::Box({s[0], s[1], s[2]});
    } else if (g == "sphere") {
        out = meshgen::Sphere(radius, segments, rings);
    } else if (g == "capsule") {
        // `rings` counts pole to pole, and a capsule splits it between its two caps: 16 becomes 8
        // for each.
        out = meshgen::Capsule(radius, height, segments, std::max(rings / 2, 2));
    } else if (g == "cylinder") {
        out = meshgen::Cylinder(radius, height, segments);
    } else if (g == "cone") {
        out = meshgen::Cone(radius, height, segments);
    } else if (g == "plane") {
        out = meshgen::Plane(width, depth, cells, cells);
    } else if (g == "quad") {
        out = meshgen::Quad(width == 10 ? 1 : width, height == 2 ? 1 : height);
    } else if (g == "cap") {
        out = meshgen::Cap(radius, width == 10 ? 0.5f : width, height == 2 ? 0.5f : height,
                           givenSegments ? segments : r.Detailed(8, 1));
    } else if (g == "torus") {
        // A tube needs three sides to enclose anything, while `rings` may be as low as 2.
        out = meshgen::Torus(radius, tube, segments, std::max(rings, 3));
    } else if (g == "lathe") {
        // Detail thins the segments around the axis but keeps every profile point, so the outline
        // survives in coarser versions.
        std::vector<Vector2> profile;
        if (!j.contains("profile")) return r.Fail("profile", "a lathe needs a profile of [radius, y] points");
        if (!r.List<2>(j, "profile", profile)) return false;
        if (profile.size() < 2) return r.Fail("profile", "needs at least two points");
        for (size_t i = 0; i < profile.size(); ++i)
            if (profile[i].x < 0) return r.Fail(fmt::format("profile[{}]", i), "a radius cannot be negative");
        out = meshgen::Lathe(profile, segments);
    } else {
        return r.Fail(
            "generator",
            "'" + g + "' is not one of box, sphere, capsule, cylinder, cone, plane, quad, cap, torus, lathe");
    }
    return true;
}

// Reads one mesh or one part, calling itself for nested parts. "parts" wins over "generator", and
// "generator" over raw arrays, when an object has more than one of them.
bool ParsePiece(const Json& j, MeshData& out, Reader& r) {
    if (!j.is_object()) return r.Fail("mesh", "expected an object");
    if (j.contains("parts")) {
        if (!j["parts"].is_array()) return r.Fail("parts", "expected a list");
        // The nested call works on the same `where`, so the outer path is kept here to build each
        // part's path and is put back after the last one. A failure leaves without restoring, as
        // its message is already written.
        std::string outer = r.where;
        for (size_t i = 0; i < j["parts"].size(); ++i) {
            const Json& p = j["parts"][i];
            r.where = (outer.empty() ? "" : outer + ".") + fmt::format("parts[{}]", i);
            MeshData piece;
            if (!ParsePiece(p, piece, r)) return false;
            float pos[3] = {0, 0, 0}, rot[3] = {0, 0, 0}, scl[3] = {1, 1, 1}, col[4] = {1, 1, 1, 1};
            if (p.contains("position") && !r.Vec<3>(p["position"], "position", pos)) return false;
            if (p.contains("rotation") && !r.Vec<3>(p["rotation"], "rotation", rot)) return false;
            if (p.contains("scale") && !r.Vec<3>(p["scale"], "scale", scl)) return false;
            if (p.contains("color") && !r.Vec<4>(p["color"], "color", col)) return false;
            Quaternion q = quat::Euler(rot[0], rot[1], rot[2]);
            Vector3 s(scl[0], scl[1], scl[2]);
            // Scale, then rotate, then move: with scale 2 and position (0, 1, 0), the point (1, 0,
            // 0) lands at (2, 1, 0).
            for (auto& v : piece.positions) v = Vector3(pos[0], pos[1], pos[2]) + q * (v * s);
            // Normals are divided by the scale so that they stay perpendicular to a stretched
            // surface. For a slope along (1, -1, 0) with normal (1, 1, 0), a scale of (2, 1, 1)
            // gives (2, -1, 0) and (0.5, 1, 0), still at right angles.
            for (auto& n : piece.normals) n = SafeNormalize(q * (n / s));
            // Replaces whatever colours the piece has, those of nested parts included, so it
            // happens only when the part names a colour.
            if (p.contains("color")) piece.SetColor(Color(col[0], col[1], col[2], col[3]));
            bool own = p.value("subMesh", false);
            out.Append(piece, own);
        }
        r.where = outer;
        return true;
    }
    if (j.contains("generator")) return ParseGenerator(j, out, r);
    if (!j.contains("positions") || !j.contains("indices"))
        return r.Fail("positions", "a mesh needs positions and indices (or a generator, or parts)");
    if (!r.List<3>(j, "positions", out.positions) || !r.List<3>(j, "normals", out.normals) ||
        !r.List<2>(j, "uvs", out.uvs) || !r.List<4>(j, "colors", out.colors))
        return false;
    const Json& idx = j["indices"];
    if (!idx.is_array()) return r.Fail("indices", "expected a list");
    for (size_t i = 0; i < idx.size(); ++i) {
        if (!idx[i].is_number_integer() || idx[i].get<long long>() < 0)
            return r.Fail(fmt::format("indices[{}]", i), "expected a vertex number");
        out.indices.push_back(idx[i].get<uint32_t>());
    }
    if (j.contains("subMeshes")) {
        // Pairs of first index and index count, for example [[0, 36], [36, 6]] or the same four
        // numbers flat.
        std::vector<Vector2> ranges;
        if (!r.List<2>(j, "subMeshes", ranges)) return false;
        for (auto& s : ranges) out.subMeshes.push_back({uint32_t(s.x), uint32_t(s.y)});
    }
    std::string bad = out.Validate();  // before the normals: they trust the indices
    if (!bad.empty()) return r.Fail("mesh", bad);
    if (out.normals.empty()) out.ComputeNormals();
    return true;
}

}  // namespace

// Starts from empty data, but on failure `out` may hold what was read before the error, so use it
// only when this returns true.
bool ParseMeshJson(const Json& j, MeshData& out, std::string& error, float detail) {
    Reader r{error, "", std::clamp(detail, 0.0f, 1.0f)};
    out = MeshData();
    return ParsePiece(j, out, r);
}

// Builds each level by parsing the whole mesh JSON again at that level's detail. It is all or
// nothing: one bad level empties `out`, so the caller never gets part of the chain.
bool ParseMeshLods(const Json& j, const MeshData& full, std::vector<MeshLod>& out, std::string& error) {
    out.clear();
    if (!j.is_object() || !j.contains("lods")) return true;
    const Json& list = j["lods"];
    if (!list.is_array()) {
        error = "lods: expected a list";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& l = list[i];
        const std::string field = fmt::format("lods[{}]", i);
        auto fail = [&](const std::string& msg) {
            error = field + msg;
            out.clear();
            return false;
        };
        if (!l.is_object()) return fail(": expected an object");
        if (!l.contains("detail") || !l["detail"].is_number() || l["detail"].get<float>() <= 0 ||
            l["detail"].get<float>() >= 1)
            return fail(".detail: expected a number between 0 and 1 (the share of segments kept)");
        if (!l.contains("screenHeight") || !l["screenHeight"].is_number() || l["screenHeight"].get<float>() <= 0)
            return fail(".screenHeight: expected pixels above 0");
        const float below = l["screenHeight"].get<float>();
        if (!out.empty() && below >= out.back().screenHeight)
            return fail(fmt::format(".screenHeight: must be below the level before's {}", out.back().screenHeight));
        MeshData d;
        std::string why;
        if (!ParseMeshJson(j, d, why, l["detail"].get<float>())) return fail(": " + why);
        // Each level is measured against the one before it, the first against the full mesh. A
        // default sphere has 720 triangles and 168 at detail 0.5, which passes; raw vertex arrays
        // ignore detail, so a level asked for on them is refused here.
        const MeshData& finer = out.empty() ? full : out.back().mesh->data();
        if (d.TriangleCount() >= finer.TriangleCount())
            return fail(fmt::format(": detail {} leaves {} triangles, no fewer than the level before (only the "
                                    "generators' segments, rings and cells are cut)",
                                    l["detail"].get<float>(), d.TriangleCount()));
        // Materials are matched to sub-meshes by position, so a level with another count would
        // draw with the wrong ones.
        if (d.Ranges().size() != full.Ranges().size())
            return fail(fmt::format(": {} sub-meshes where the mesh has {}", d.Ranges().size(), full.Ranges().size()));
        out.push_back({below, std::make_shared<Mesh>(std::move(d))});
    }
    return true;
}

namespace {
// "Prefab/Pin/PinModel#lod1": what dumps and logs call a coarser version.
void NameLods(Mesh& mesh, std::string_view path) {
    // Numbered from 1 to agree with MeshRenderer's levels, where 0 is the full mesh and level 1 is
    // lods()[0].
    for (size_t i = 0; i < mesh.lods().size(); ++i) mesh.lods()[i].mesh->assetPath = fmt::format("{}#lod{}", path, i + 1);
}
}  // namespace

// `quiet` silences the report of an unknown built-in and is handed on to LoadJson; errors in a
// file's content are logged regardless. Bad mesh data gives null, whereas bad levels of detail
// cost only the levels.
std::shared_ptr<Mesh> AssetTraits<Mesh>::Load(Assets& assets, std::string_view path, bool quiet) {
    if (path.starts_with("Builtin/")) {
        auto m = Mesh::Builtin(path.substr(8));
        if (!m && !quiet) assets.log().Errorf("mesh '{}': no such built-in mesh", path);
        if (m) NameLods(*m, path);
        return m;
    }
    auto j = assets.LoadJson(std::string(path) + ".mesh", quiet);
    if (!j) return nullptr;
    MeshData d;
    std::string error;
    if (!ParseMeshJson(*j, d, error)) {
        assets.log().Errorf("{}.mesh.json: {}", path, error);
        return nullptr;
    }
    std::vector<MeshLod> lods;
    if (!ParseMeshLods(*j, d, lods, error))  // the mesh still draws, always at full detail
        assets.log().Errorf("{}.mesh.json: {}", path, error);
    // `d` is moved only now because ParseMeshLods compares the levels with it.
    auto mesh = std::make_shared<Mesh>(std::move(d));
    mesh->SetLods(std::move(lods));
    NameLods(*mesh, path);
    return mesh;
}

}  // namespace engine
