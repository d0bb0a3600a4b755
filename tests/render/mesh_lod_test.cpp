// Levels of detail: coarser versions of a mesh while it is small on screen, with hysteresis.
#include <gtest/gtest.h>

#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_lod.h"
#include "render/null_world.h"

using namespace engine;

TEST(MeshLod, ChoosesByScreenHeightAndComesBackOnlyPastTheMargin) {
    const std::vector<MeshLod> lods = {{64, nullptr}, {32, nullptr}};
    struct Step {
        float height;
        int level;
    };
    // One mesh shrinking and growing on screen, in order; thresholds 64 and 32, margin x1.15.
    const Step steps[] = {
        {100, 0}, {64.5f, 0}, {63, 1}, {70, 1},  // 70 < 64 x 1.15: stays coarse
        {74, 0},  {40, 1},    {31, 2}, {36, 2},  // 36 < 32 x 1.15
        {37, 1},  {10, 2},    {200, 0},          // jumps over a level both ways
        {5, 2},   {36.9f, 1},
    };
    int level = -1;
    for (const Step& s : steps) {
        level = ChooseLod(lods, s.height, level);
        EXPECT_EQ(level, s.level) << "at " << s.height << " px";
    }
    // Seen for the first time, a mesh inside a margin takes the level its height gives.
    EXPECT_EQ(ChooseLod(lods, 70, -1), 0);
    EXPECT_EQ(ChooseLod(lods, 36, -1), 1);
    // A level remembered from a longer list (the mesh lost its coarse versions) is clamped.
    EXPECT_EQ(ChooseLod(std::vector<MeshLod>{{64, nullptr}}, 10, 2), 1);
    EXPECT_EQ(ChooseLod({}, 10, 2), 0);
}

TEST(MeshLod, FileLevelsAreCoarserCopiesWithTheSameSubMeshes) {
    const Json pin = Json::parse(R"({"parts": [
        {"generator": "lathe", "segments": 24, "profile": [[0, 0], [0.05, 0], [0.05, 0], [0.06, 0.2], [0, 0.38]]},
        {"generator": "sphere", "radius": 0.03, "position": [0, 0.3, 0], "subMesh": true}],
        "lods": [{"detail": 0.5, "screenHeight": 64}, {"detail": 0.34, "screenHeight": 32}]})");
    MeshData full;
    std::string error;
    ASSERT_TRUE(ParseMeshJson(pin, full, error)) << error;
    std::vector<MeshLod> lods;
    ASSERT_TRUE(ParseMeshLods(pin, full, lods, error)) << error;
    ASSERT_EQ(lods.size(), 2u);
    Vector3 mn, mx;
    full.Bounds(mn, mx);
    size_t finer = full.TriangleCount();
    for (const MeshLod& l : lods) {
        const MeshData& d = l.mesh->data();
        EXPECT_EQ(d.Validate(), "");
        EXPECT_LT(d.TriangleCount(), finer);
        finer = d.TriangleCount();
        EXPECT_EQ(d.Ranges().size(), 2u) << "one material slot per part, as the full mesh";
        Vector3 a, b;
        d.Bounds(a, b);
        EXPECT_NEAR(a.y, mn.y, 1e-5f);
        EXPECT_NEAR(b.y, mx.y, 1e-5f);  // the profile is kept: only the turns are fewer
        EXPECT_GT(b.x, mx.x * 0.85f);
    }
    EXPECT_EQ(lods[1].mesh->data().Ranges()[0].indexCount * 3, full.Ranges()[0].indexCount)
        << "the lathe at 8 of its 24 segments";

    struct Bad {
        const char* lods;
        const char* expect;
    };
    const Bad cases[] = {
        {R"({"lods": {"detail": 0.5}})", "lods: expected a list"},
        {R"({"lods": [{"detail": 1.5, "screenHeight": 10}]})", "lods[0].detail: expected a number between 0 and 1"},
        {R"({"lods": [{"detail": 0.5}]})", "lods[0].screenHeight: expected pixels above 0"},
        {R"({"lods": [{"detail": 0.5, "screenHeight": 20}, {"detail": 0.3, "screenHeight": 40}]})",
         "lods[1].screenHeight: must be below the level before's 20"},
    };
    for (const Bad& b : cases) {
        Json j = pin;
        j["lods"] = Json::parse(b.lods)["lods"];
        EXPECT_FALSE(ParseMeshLods(j, full, lods, error)) << b.lods;
        EXPECT_NE(error.find(b.expect), std::string::npos) << "got: " << error;
        EXPECT_TRUE(lods.empty());
    }
    // Raw vertices have nothing to cut: a level that would only copy them is refused.
    const Json raw = Json::parse(R"({"positions": [0,0,0, 0,1,0, 1,0,0], "indices": [0,1,2],
                                     "lods": [{"detail": 0.5, "screenHeight": 20}]})");
    ASSERT_TRUE(ParseMeshJson(raw, full, error));
    EXPECT_FALSE(ParseMeshLods(raw, full, lods, error));
    EXPECT_NE(error.find("no fewer than the level before"), std::string::npos) << error;
}

namespace {
struct LodWorld : rendertest::NullWorld {
    GameObject* ball;
    Camera* main = camera;
    LodWorld() {
        ball = &world.CreateGameObject("Ball");
        ball->AddComponent<MeshFilter>()->mesh = world.assets().Load<Mesh>("Builtin/Sphere");
        ball->AddComponent<MeshRenderer>();
    }
    // Triangles drawn with the ball `depth` metres in front of the main camera.
    int64_t TrianglesAt(float depth) {
        ball->transform().SetPosition({0, 0, depth - 10});
        world.RunFrames(1);
        return rs->LastFrameStats().triangles;
    }
};
}  // namespace

// The builtin sphere (1 m across) on a 960-pixel-tall screen at 60 degrees is 831 / depth pixels
// tall: under 28 px past 29.7 m, under 12 px past 69.3 m.
TEST(MeshLod, RendererDrawsTheLevelItsSizeCallsForPerCamera) {
    LodWorld w;
    const auto& sphere = *w.ball->GetComponent<MeshFilter>()->mesh;
    ASSERT_EQ(sphere.lods().size(), 2u);
    const int64_t full = int64_t(sphere.data().TriangleCount()), mid = int64_t(sphere.lods()[0].mesh->data().TriangleCount()),
                  low = int64_t(sphere.lods()[1].mesh->data().TriangleCount());
    ASSERT_GT(full, mid);
    ASSERT_GT(mid, low);
    auto* renderer = w.ball->GetComponent<MeshRenderer>();
    EXPECT_EQ(w.TrianglesAt(20), full);
    EXPECT_EQ(w.TrianglesAt(40), mid);
    EXPECT_EQ(w.TrianglesAt(28), mid) << "29.7 px: inside the margin, no flicker back";
    EXPECT_EQ(w.TrianglesAt(24), full);
    EXPECT_EQ(w.TrianglesAt(100), low);
    EXPECT_EQ(w.TrianglesAt(65), low);
    EXPECT_EQ(w.TrianglesAt(55), mid);
    EXPECT_EQ(renderer->LodLevel(*w.main), 1);

    // A second camera nearer the ball keeps its own level, and the far one keeps its own.
    w.TrianglesAt(100);
    GameObject& near = w.world.CreateGameObject("CloseUp");
    near.transform().SetPosition({0, 0, 52});
    Camera* closeUp = near.AddComponent<Camera>();
    closeUp->depth = 1;
    closeUp->clearFlags = CameraClearFlags::Depth;
    EXPECT_EQ(w.TrianglesAt(100), low + mid);  // 38 m from the close-up
    EXPECT_EQ(w.TrianglesAt(65), low + full) << "the close-up's level does not pull the far camera back";
    EXPECT_EQ(renderer->LodLevel(*closeUp), 0);
    EXPECT_EQ(renderer->LodLevel(*w.main), 2);

    // An edited mesh no longer matches its coarse versions: it drops them and draws whole.
    w.world.DestroyImmediate(near);
    auto own = std::make_shared<Mesh>(sphere.data());
    own->SetLods(sphere.lods());
    w.ball->GetComponent<MeshFilter>()->mesh = own;
    EXPECT_EQ(w.TrianglesAt(100), low);
    own->Edit().SetColor(Color(1, 0, 0, 1));
    EXPECT_TRUE(own->lods().empty());
    EXPECT_EQ(w.TrianglesAt(100), full);
}
