#pragma once
// Meshes made in code, with normals and UVs (u around, v up). Sizes in metres; every mesh is
// centred on its origin unless its line says otherwise. Defaults follow the classic primitives.
#include <vector>

#include "engine/render/mesh_data.h"

namespace engine::meshgen {

MeshData Box(const Vector3& size = {1, 1, 1});
MeshData Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Height is end to end (caps included); clamped to at least 2 × radius.
MeshData Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 8);
MeshData Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// Base of the given radius at y = -height/2, tip at +height/2.
MeshData Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
// In the xz plane, normal +y, UV (0,0) at the -x,-z corner.
MeshData Plane(float width = 10.0f, float depth = 10.0f, int cellsX = 10, int cellsZ = 10);
// In the xy plane facing -z (towards a camera that looks along +z); sprites and screen quads.
MeshData Quad(float width = 1.0f, float height = 1.0f);
// A patch of the sphere of `radius` about the origin, centred on -z and facing out that way like
// the quad: `width` × `height` are arc lengths, UVs run across it as on the quad. Decals that
// must hug a round surface (faces on heads).
MeshData Cap(float radius = 0.5f, float width = 0.5f, float height = 0.5f, int segments = 8);
// Ring about y: `radius` to the tube's centre line, `tube` the tube's radius.
MeshData Torus(float radius = 0.5f, float tube = 0.2f, int segments = 32, int sides = 16);
// A profile of (radius, y) points from bottom to top turned about y (pins, vases, bottles).
// A point given twice in a row makes a hard edge there; a radius of 0 closes the end.
MeshData Lathe(const std::vector<Vector2>& profile, int segments = 24);

}  // namespace engine::meshgen
