#pragma once
// Vertex data of a mesh on the CPU side: what the generators make, the mesh file holds and the
// render device uploads. Front faces wind clockwise seen from outside (the engine is left-handed).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A range of the index list drawn with one material (a renderer's materials[i] draws subMeshes[i]).
struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;    // empty or one per position
    std::vector<Vector2> uvs;        // empty or one per position; (0,0) is the bottom-left of a texture
    std::vector<Color> colors;       // empty (white) or one per position
    std::vector<uint32_t> indices;   // triangles
    std::vector<SubMesh> subMeshes;  // empty: one sub-mesh of every index

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    // The sub-mesh ranges, never empty for a mesh with indices.
    std::vector<SubMesh> Ranges() const;
    // Empty when the data is consistent, else what is wrong (attribute counts, index range).
    std::string Validate() const;
    // Axis-aligned bounds of the positions (zero for an empty mesh).
    void Bounds(Vector3& min, Vector3& max) const;
    // Smooth normals from the triangles (area-weighted), for data that has none.
    void ComputeNormals();
    // Appends another mesh's vertices and indices as one more sub-mesh range of this one.
    void Append(const MeshData& other, bool asNewSubMesh = false);
    void SetColor(const Color& c);  // every vertex
};

}  // namespace engine
