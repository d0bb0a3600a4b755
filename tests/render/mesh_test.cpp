// Generated meshes and the mesh file format.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_generators.h"

using namespace engine;

namespace {
// One generator's output with the corners of the bounding box it must fill, checked per axis to
// within 1e-3.
struct Case {
    const char* name;
    MeshData mesh;
    Vector3 min, max;
};
}  // namespace

// Every generator: consistent data, unit normals, UVs in range, the stated size, and every
// triangle wound so that cross(b - a, c - a) points the way its vertex normals do (clockwise
// seen from outside), which is what the GL device culls by.
TEST(MeshGenerators, ConsistentOutwardAndToSize) {
    // Sizes are full extents about the origin: a box 2 high spans y -1 to 1, and the capsule's
    // height of 2 includes its round ends. The plane lies flat in xz, while the quad stands in xy.
    // The cap's bounds fit half-angles of 0.5 rad on a unit sphere: sin 0.5 = 0.4794 for x and y,
    // and cos 0.5 squared = 0.7702 for z at its corners. The lathe's come from its profile:
    // largest radius 0.3, heights 0 to 1.2.
    std::vector<Case> cases = {
        {"box", meshgen::Box({1, 2, 3}), {-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}},
        {"sphere", meshgen::Sphere(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"capsule", meshgen::Capsule(0.5f, 2), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"cylinder", meshgen::Cylinder(0.5f, 2), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"cone", meshgen::Cone(0.5f, 1), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"plane", meshgen::Plane(10, 4, 5, 2), {-5, 0, -2}, {5, 0, 2}},
        {"quad", meshgen::Quad(2, 1), {-1, -0.5f, 0}, {1, 0.5f, 0}},
        {"cap", meshgen::Cap(1, 1, 1, 6), {-0.4794f, -0.4794f, -1}, {0.4794f, 0.4794f, -0.7702f}},
        {"torus", meshgen::Torus(1, 0.25f), {-1.25f, -0.25f, -1.25f}, {1.25f, 0.25f, 1.25f}},
        {"lathe",
         meshgen::Lathe({{0, 0}, {0.3f, 0}, {0.3f, 0}, {0.2f, 1}, {0, 1.2f}}),
         {-0.3f, 0, -0.3f},
         {0.3f, 1.2f, 0.3f}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData& m = c.mesh;
        EXPECT_EQ(m.Validate(), "");
        // Without triangles the winding loop below would pass having checked nothing.
        ASSERT_GT(m.TriangleCount(), 0u);
        Vector3 mn, mx;
        m.Bounds(mn, mx);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(mn[k], c.min[k], 1e-3f) << "axis " << k;
            EXPECT_NEAR(mx[k], c.max[k], 1e-3f) << "axis " << k;
        }
        for (auto& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
        for (auto& uv : m.uvs) {
            EXPECT_GE(uv.x, 0.0f);
            EXPECT_LE(uv.x, 1.0f);
            EXPECT_GE(uv.y, 0.0f);
            EXPECT_LE(uv.y, 1.0f);
        }
        int inward = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            uint32_t a = m.indices[i], b = m.indices[i + 1], cc = m.indices[i + 2];
            Vector3 g = glm::cross(m.positions[b] - m.positions[a], m.positions[cc] - m.positions[a]);
            // The cross product's length is twice the triangle's area, so a collapsed triangle has
            // no direction to test and is skipped.
            if (glm::length(g) < 1e-9f) continue;
            // The three vertex normals are summed so that smooth shading, where they differ, still
            // gives one facing. A dot product of exactly 0 counts as inward too.
            if (glm::dot(g, m.normals[a] + m.normals[b] + m.normals[cc]) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
    // Outward also means away from the centre for the closed convex ones.
    MeshData s = meshgen::Sphere();
    // The sphere is centred on the origin, so each position is also its outward direction.
    for (size_t i = 0; i < s.positions.size(); ++i) EXPECT_GT(glm::dot(s.normals[i], s.positions[i]), 0.0f);
    // A crease keeps the side of a cylinder flat-shaded apart from its caps.
    MeshData cyl = meshgen::Cylinder();
    int up = 0, side = 0;
    // Cap normals have y near 1 and side normals y near 0. Normals averaged across the rim would
    // fall between the two limits and be counted in neither.
    for (auto& n : cyl.normals) up += n.y > 0.99f, side += std::abs(n.y) < 1e-4f;
    EXPECT_GT(up, 0);
    EXPECT_GT(side, 0);
}

TEST(MeshFile, ReadsRawGeneratedAndComposedMeshes) {
    MeshData m;
    std::string error;
    ASSERT_TRUE(ParseMeshJson(Json::parse(R"({"positions": [0,0,0, 0,1,0, 1,0,0], "indices": [0,1,2],
                                              "colors": [[1,0,0,1],[0,1,0,1],[0,0,1,1]]})"),
                              m, error))
        << error;
    EXPECT_EQ(m.TriangleCount(), 1u);
    // With a = (0,0,0), b = (0,1,0) and c = (1,0,0), cross(b - a, c - a) is (0,0,-1). The file
    // gives no normals, so three of them here means one was made per vertex.
    ASSERT_EQ(m.normals.size(), 3u);  // computed from the winding: clockwise from -z faces -z
    EXPECT_NEAR(m.normals[0].z, -1.0f, 1e-5f);
    EXPECT_EQ(m.colors[1], Color(0, 1, 0, 1));

    ASSERT_TRUE(ParseMeshJson(Json::parse(R"({"parts": [
        {"generator": "box", "size": [1, 1, 1], "position": [0, 0.5, 0], "color": [1, 0, 0, 1]},
        {"generator": "cylinder", "radius": 0.1, "height": 1, "position": [0, 1.5, 0], "subMesh": true}]})"),
                              m, error))
        << error;
    // The box opens the first submesh and the cylinder's "subMesh" flag starts the second.
    ASSERT_EQ(m.subMeshes.size(), 2u);
    Vector3 mn, mx;
    m.Bounds(mn, mx);
    // Each part is centred on its position: the box covers y 0 to 1 and the cylinder 1 to 2, so
    // together they span 0 to 2.
    EXPECT_NEAR(mn.y, 0.0f, 1e-5f);
    EXPECT_NEAR(mx.y, 2.0f, 1e-5f);
    // Vertices keep the order of the parts, so the front one is the box's and the back one the
    // cylinder's. A part that names no colour is filled with white when another part has one.
    EXPECT_EQ(m.colors.front(), Color(1, 0, 0, 1));
    EXPECT_EQ(m.colors.back(), Color(1, 1, 1, 1));
}

TEST(MeshFile, BadFilesNameTheField) {
    struct Bad {
        const char* json;
        const char* expect;
    };
    // Each text is valid JSON, so the failure comes from reading the mesh, and expect is the part
    // of the message that must appear. In "index 5 at 2", 5 is the value and 2 its place in the
    // list; two positions allow only 0 and 1.
    const Bad cases[] = {
        {R"({"generator": "teapot"})", "generator: 'teapot' is not one of"},
        {R"({"generator": "lathe", "profile": [[-1, 0], [1, 1]]})",
         "profile[0]: a radius cannot be negative"},
        {R"({"generator": "sphere", "segments": 2})", "segments: expected a whole number in 3..512"},
        {R"({"positions": [0,0,0, 1,0,0], "indices": [0, 1, 5]})", "index 5 at 2 is out of range"},
        {R"({"positions": [0,0,0, 1,0], "indices": [0]})", "positions: 5 numbers is not a multiple of 3"},
        {R"({"parts": [{"generator": "box", "size": [1, 1]}]})", "parts[0].size: expected 3 numbers"},
        {R"({"uvs": []})", "a mesh needs positions and indices"},
    };
    for (const Bad& b : cases) {
        MeshData m;
        std::string error;
        EXPECT_FALSE(ParseMeshJson(Json::parse(b.json), m, error)) << b.json;
        EXPECT_NE(error.find(b.expect), std::string::npos) << "got: " << error;
    }
    // Through the assets: a missing mesh or an unknown built-in is a null asset and an error line.
    World w;
    // Capturing lets ContainsPart find the error line, while the stderr level keeps this expected
    // failure out of the test output.
    w.log().SetCapture(true);
    w.log().SetStderrLevel(LogLevel::None);
    EXPECT_EQ(w.assets().Load<Mesh>("Builtin/Teapot"), nullptr);
    EXPECT_TRUE(w.log().ContainsPart("Builtin/Teapot"));
    // Checked first because two null results would also compare equal on the next line.
    ASSERT_NE(w.assets().Load<Mesh>("Builtin/Capsule"), nullptr);
    EXPECT_EQ(w.assets().Load<Mesh>("Builtin/Capsule"), w.assets().Load<Mesh>("Builtin/Capsule"));  // cached
}
