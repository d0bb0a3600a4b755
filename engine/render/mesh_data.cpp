/*
 * Checks, measures and joins the vertex arrays that generators and mesh files produce. The arrays
 * run in parallel by vertex, and the optional ones are either empty or as long as the positions;
 * Validate tests this and Append preserves it. Validate must come before ComputeNormals on data
 * from a file, since the latter uses indices unchecked.
 */
#include "engine/render/mesh_data.h"

#include <fmt/format.h>

namespace engine {

std::vector<SubMesh> MeshData::Ranges() const {
    if (!subMeshes.empty()) return subMeshes;
    if (indices.empty()) return {};
    return {SubMesh{0, uint32_t(indices.size())}};
}

std::string MeshData::Validate() const {
    size_t n = positions.size();
    if (!normals.empty() && normals.size() != n)
        return fmt::format("{} normals for {} positions", normals.size(), n);
    if (!uvs.empty() && uvs.size() != n) return fmt::format("{} uvs for {} positions", uvs.size(), n);
    if (!colors.empty() && colors.size() != n)
        return fmt::format("{} colors for {} positions", colors.size(), n);
    if (indices.size() % 3 != 0)
        return fmt::format("{} indices is not a whole number of triangles", indices.size());
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= n)
            return fmt::format("index {} at {} is out of range ({} positions)", indices[i], i, n);
    for (size_t i = 0; i < subMeshes.size(); ++i) {
        const SubMesh& s = subMeshes[i];
        // Summed in 64 bits: in 32, a start of 4294967295 plus 3 would wrap to 2 and seem to fit.
        if (uint64_t(s.indexStart) + s.indexCount > indices.size() || s.indexCount % 3 != 0)
            return fmt::format("sub-mesh {} ({} + {}) does not fit {} indices", i, s.indexStart, s.indexCount,
                               indices.size());
    }
    return {};
}

void MeshData::Bounds(Vector3& mn, Vector3& mx) const {
    if (positions.empty()) {
        mn = mx = Vector3(0);
        return;
    }
    // Starting from a vertex, not zero, keeps the origin out of the box of a mesh that lies away
    // from it.
    mn = mx = positions[0];
    for (const auto& p : positions) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
}

void MeshData::ComputeNormals() {
    normals.assign(positions.size(), Vector3(0));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // The cross product is twice as long as the triangle's area, so adding it unnormalised
        // lets large triangles weigh more at shared vertices.
        Vector3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) n = SafeNormalize(n);
}

void MeshData::Append(const MeshData& o, bool asNewSubMesh) {
    uint32_t base = uint32_t(positions.size());
    // Pads whichever side lacks an attribute: 4 vertices without colours plus 3 with them give 4
    // defaults and then the 3. It relies on `base`, the vertex count before the append.
    auto fill = [&](auto& mine, const auto& theirs, auto def) {
        if (mine.empty() && theirs.empty()) return;
        mine.resize(base, def);
        if (theirs.empty())
            mine.resize(base + o.positions.size(), def);
        else
            mine.insert(mine.end(), theirs.begin(), theirs.end());
    };
    fill(normals, o.normals, Vector3(0, 1, 0));
    fill(uvs, o.uvs, Vector2(0));
    fill(colors, o.colors, Color());
    positions.insert(positions.end(), o.positions.begin(), o.positions.end());
    // The implicit whole-mesh range must be written out first: 36 indices plus a new sub-mesh of 6
    // become {0, 36} and {36, 6}.
    if (asNewSubMesh && subMeshes.empty() && !indices.empty())
        subMeshes.push_back({0, uint32_t(indices.size())});
    uint32_t start = uint32_t(indices.size());
    for (uint32_t i : o.indices) indices.push_back(base + i);
    if (asNewSubMesh)
        subMeshes.push_back({start, uint32_t(o.indices.size())});
    else if (!subMeshes.empty())
        subMeshes.back().indexCount += uint32_t(o.indices.size());
}

void MeshData::SetColor(const Color& c) {
    colors.assign(positions.size(), c);
}

}  // namespace engine
