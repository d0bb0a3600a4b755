// Cameras, renderers and materials drawing real pixels through the render system.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "gl_fixture.h"

using namespace engine;
using rendertest::GlWorld;
using rendertest::Near;
using rendertest::Rgba;

namespace {

std::shared_ptr<Material> Unlit(Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->lit = false;
    return m;
}

GameObject& MeshObject(World& w, const char* name, const char* mesh, std::shared_ptr<Material> m,
                       Vector3 pos = {0, 0, 0}) {
    GameObject& go = w.CreateGameObject(name);
    go.transform().SetPosition(pos);
    go.AddComponent<MeshFilter>()->mesh = w.assets().Load<Mesh>(mesh);
    go.AddComponent<MeshRenderer>()->materials = {std::move(m)};
    return go;
}

Camera& CameraAt(World& w, Vector3 pos, Color background) {
    GameObject& go = w.CreateGameObject("Camera");
    go.tag = "MainCamera";
    go.transform().SetPosition(pos);
    Camera* c = go.AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = background;
    return *c;
}

// Quads at a sorting order, for the GUI path (sprites with colour in an orthographic camera).
class TestQuads final : public Renderer {
  public:
    Vector2 centre{0, 0}, size{10, 10};
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> texture;
    void Collect(RenderQueue& q) override {
        Vector3 c(centre, 0);
        Vector3 h(size.x / 2, size.y / 2, 0);
        SpriteQuad s;
        s.corners[0] = c + Vector3(-h.x, -h.y, 0);
        s.corners[1] = c + Vector3(h.x, -h.y, 0);
        s.corners[2] = c + Vector3(h.x, h.y, 0);
        s.corners[3] = c + Vector3(-h.x, h.y, 0);
        s.color = color;
        q.AddQuads({&s, 1}, transform().LocalToWorld(), RenderQueue::SpriteStyle(), texture.get(),
                   SortKey{3000, sortingLayer, sortingOrder});
    }
    static void Reflect(TypeInfo<TestQuads>&) {}
};

}  // namespace

ENGINE_REGISTER_COMPONENT(TestQuads);

TEST(SceneRender, RedCubeGivesRedCentreAndBackgroundCorners) {
    GlWorld gl(160, 120);
    ASSERT_TRUE(gl.ok()) << gl.error;
    World& w = *gl.world;
    CameraAt(w, {0, 0, -3}, {0, 0, 1, 1});
    MeshObject(w, "Cube", "Builtin/Cube", Unlit({1, 0, 0, 1}));
    w.Step(1.0f / 60);
    EXPECT_EQ(gl.Pixel(80, 60), (Rgba{255, 0, 0, 255}));
    for (auto [x, y] : {std::pair{1, 1}, {158, 1}, {1, 118}, {158, 118}})
        EXPECT_EQ(gl.Pixel(x, y), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(gl.rs->LastFrameStats().drawCalls, 1);
}

TEST(SceneRender, LitFacesFollowTheLightAndInactiveObjectsVanish) {
    GlWorld gl(160, 120);
    ASSERT_TRUE(gl.ok()) << gl.error;
    World& w = *gl.world;
    CameraAt(w, {0, 0, -3}, {0, 0, 0, 1});
    auto m = std::make_shared<Material>();  // lit white
    GameObject& cube = MeshObject(w, "Cube", "Builtin/Cube", m);
    cube.transform().SetRotation(quat::Euler(0, 45, 0));  // two faces towards the camera
    GameObject& sun = w.CreateGameObject("Sun");
    sun.transform().SetRotation(quat::Euler(0, 90, 0));  // shines along +x: lights the -x face
    sun.AddComponent<Light>();
    GameObject& settings = w.CreateGameObject("Settings");
    settings.AddComponent<RenderSettings>()->ambientLight = {0.1f, 0.1f, 0.1f, 1};
    w.Step(1.0f / 60);
    Rgba left = gl.Pixel(65, 60), right = gl.Pixel(95, 60);
    EXPECT_GT(left[0], 150) << left;   // faces the light
    EXPECT_LT(right[0], 60) << right;  // turned away: ambient only
    cube.SetActive(false);
    w.Step(1.0f / 60);
    EXPECT_EQ(gl.Pixel(80, 60), (Rgba{0, 0, 0, 255}));
}

TEST(SceneRender, OrthographicCameraMapsUnitsToPixels) {
    // Half-height 50 on a 200 × 100 screen: one unit is one pixel, origin at the centre.
    GlWorld gl(200, 100);
    ASSERT_TRUE(gl.ok()) << gl.error;
    World& w = *gl.world;
    Camera& cam = CameraAt(w, {0, 0, -10}, {0, 0, 0, 1});
    cam.orthographic = true;
    cam.orthographicSize = 50;
    GameObject& q = w.CreateGameObject("Sprite");
    q.transform().SetPosition({30, -10, 0});
    auto* quads = q.AddComponent<TestQuads>();
    quads->size = {20, 10};
    quads->color = {0, 1, 0, 1};
    w.Step(1.0f / 60);
    // Covers x 120..139, y 35..44.
    for (auto [x, y] : {std::pair{120, 35}, {139, 35}, {120, 44}, {139, 44}})
        EXPECT_EQ(gl.Pixel(x, y), (Rgba{0, 255, 0, 255})) << x << "," << y;
    for (auto [x, y] : {std::pair{119, 40}, {140, 40}, {130, 34}, {130, 45}})
        EXPECT_EQ(gl.Pixel(x, y), (Rgba{0, 0, 0, 255})) << x << "," << y;
    EXPECT_EQ(cam.WorldToScreenPoint({30, -10, 0}), Vector3(130, 40, 10));
}

TEST(SceneRender, SortingOrderDecidesWhichSpriteIsOnTop) {
    GlWorld gl(100, 100);
    ASSERT_TRUE(gl.ok()) << gl.error;
    World& w = *gl.world;
    Camera& cam = CameraAt(w, {0, 0, -10}, {0, 0, 0, 1});
    cam.orthographic = true;
    cam.orthographicSize = 50;
    auto make = [&](const char* n, Color c, int order) {
        auto* r = w.CreateGameObject(n).AddComponent<TestQuads>();
        r->size = {40, 40};
        r->color = c;
        r->sortingOrder = order;
        return r;
    };
    auto* red = make("Red", {1, 0, 0, 1}, 5);  // made first, drawn last
    make("Blue", {0, 0, 1, 1}, 1);
    w.Step(1.0f / 60);
    EXPECT_EQ(gl.Pixel(50, 50), (Rgba{255, 0, 0, 255}));
    red->sortingOrder = 0;
    red->color = {1, 0, 0, 0.5f};
    w.Step(1.0f / 60);
    EXPECT_EQ(gl.Pixel(50, 50), (Rgba{0, 0, 255, 255}));
    red->sortingOrder = 9;  // half-transparent red over blue
    w.Step(1.0f / 60);
    EXPECT_TRUE(Near(gl.Pixel(50, 50), Rgba{128, 0, 127, 255}, 2)) << gl.Pixel(50, 50);
}

TEST(SceneRender, RenderTextureDrawnAsAMaterialTexture) {
    GlWorld gl(100, 100);
    ASSERT_TRUE(gl.ok()) << gl.error;
    World& w = *gl.world;
    // Camera A (layer 1 only) sees a red cube on green, into a 64 × 64 texture.
    auto rt = std::make_shared<RenderTexture>(64, 64);
    Camera& a = CameraAt(w, {0, 0, -3}, {0, 1, 0, 1});
    a.targetTexture = rt;
    a.cullingMask = 1 << 1;
    a.depth = -1;
    MeshObject(w, "Cube", "Builtin/Cube", Unlit({1, 0, 0, 1})).SetLayer(1);
    // Camera B (layer 2 only) sees a quad filling the screen that wears the texture.
    Camera& b = CameraAt(w, {0, 0, -10}, {0, 0, 0, 1});
    b.orthographic = true;
    b.orthographicSize = 0.5f;
    b.cullingMask = 1 << 2;
    auto m = Unlit({1, 1, 1, 1});
    m->mainTexture = rt;
    MeshObject(w, "Screen", "Builtin/Quad", m).SetLayer(2);
    w.Step(1.0f / 60);
    EXPECT_EQ(gl.Pixel(50, 50), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(gl.Pixel(3, 3), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(gl.Pixel(96, 96), (Rgba{0, 255, 0, 255}));
    // Offset scrolls the picture: half a texture to the side puts the green edge in the middle.
    m->mainTextureOffset = {0.5f, 0};
    w.Step(1.0f / 60);
    EXPECT_EQ(gl.Pixel(50, 50), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(gl.Pixel(3, 50), (Rgba{255, 0, 0, 255}));
}

namespace {
std::vector<std::string>* gHooks = nullptr;
class HookRecorder final : public Behaviour {
  public:
    std::string label;
    void OnPreRender() override { gHooks->push_back("pre " + label); }
    void OnPostRender() override { gHooks->push_back("post " + label); }
    static void Reflect(TypeInfo<HookRecorder>&) {}
};
}  // namespace
ENGINE_REGISTER_COMPONENT(HookRecorder);

TEST(SceneRender, CamerasDrawByDepthWithTheirHooks) {
    GlWorld gl(64, 64);
    ASSERT_TRUE(gl.ok()) << gl.error;
    World& w = *gl.world;
    std::vector<std::string> hooks;
    gHooks = &hooks;
    Camera& red = CameraAt(w, {0, 0, 0}, {1, 0, 0, 1});
    Camera& green = CameraAt(w, {0, 0, 0}, {0, 1, 0, 1});
    red.gameObject().AddComponent<HookRecorder>()->label = "red";
    green.gameObject().AddComponent<HookRecorder>()->label = "green";
    red.depth = 0;
    green.depth = 1;
    w.Step(1.0f / 60);
    EXPECT_EQ(gl.Pixel(32, 32), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(hooks, (std::vector<std::string>{"pre red", "post red", "pre green", "post green"}));
    EXPECT_EQ(Camera::main(w), &red);
    red.depth = 2;
    hooks.clear();
    w.Step(1.0f / 60);
    EXPECT_EQ(gl.Pixel(32, 32), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(hooks.front(), "pre green");
    EXPECT_EQ(Camera::main(w), &green);
    // A disabled camera neither draws nor counts as main; untagged ones never are main.
    red.SetEnabled(false);
    green.gameObject().tag = "Untagged";
    w.Step(1.0f / 60);
    EXPECT_EQ(gl.Pixel(32, 32), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Camera::main(w), nullptr);
    gHooks = nullptr;
}

TEST(SceneRender, BlobShadowDarkensOnlyWhereItLies) {
    GlWorld gl(100, 100);
    ASSERT_TRUE(gl.ok()) << gl.error;
    World& w = *gl.world;
    Camera& cam = CameraAt(w, {0, 5, 0}, {0, 0, 0, 1});
    cam.transform().SetRotation(quat::Euler(90, 0, 0));  // looking straight down
    cam.orthographic = true;
    cam.orthographicSize = 2;
    MeshObject(w, "Ground", "Builtin/Plane", Unlit({0.5f, 1, 0.5f, 1}));
    auto shadow = std::make_shared<Material>();
    shadow->mainTexture = w.assets().Load<Texture>("Builtin/BlobShadow");
    shadow->lit = false;
    shadow->renderMode = RenderMode::Multiply;
    shadow->depthBias = 1;
    GameObject& blob = MeshObject(w, "Shadow", "Builtin/Quad", shadow);
    blob.transform().SetRotation(quat::Euler(90, 0, 0));  // lies flat, facing up
    w.Step(1.0f / 60);
    Rgba centre = gl.Pixel(50, 50), outside = gl.Pixel(5, 5);
    EXPECT_EQ(outside, (Rgba{128, 255, 128, 255}));
    EXPECT_LT(centre[1], 140) << centre;  // darkened, still green-tinted
    EXPECT_GT(centre[1], centre[0]) << centre;
}

// Under a sky the sea is drawn before the sky and hides it: below the horizon the picture is the
// sea over the sky's colour a little below the horizon, never the sky's steep-down colour, which
// a see-through sea would otherwise let through (and the sky be shaded for nothing).
namespace {
// A level camera 2 m up with 90 degrees of view under a sky blue at the top, green at the
// horizon and red straight down.
void UnderPrimarySky(World& w) {
    Camera& cam = CameraAt(w, {0, 2, 0}, {0, 0, 0, 1});
    cam.clearFlags = CameraClearFlags::Skybox;
    cam.fieldOfView = 90;
    auto* settings = w.CreateGameObject("Settings").AddComponent<RenderSettings>();
    settings->skyTopColor = {0, 0, 1, 1};
    settings->skyHorizonColor = {0, 1, 0, 1};
    settings->skyBottomColor = {1, 0, 0, 1};
}
}  // namespace

TEST(SceneRender, SeeThroughSeaHidesTheSkyBeneathIt) {
    GlWorld gl(80, 120);
    ASSERT_TRUE(gl.ok()) << gl.error;
    World& w = *gl.world;
    UnderPrimarySky(w);
    auto sea = std::make_shared<Material>();
    sea->shader = ShaderKind::Water;
    sea->renderMode = RenderMode::Transparent;
    sea->color = sea->deepColor = {0, 0, 0, 0.3f};  // mostly see-through, and black
    sea->foamColor = {1, 1, 1, 0};
    sea->waveHeight = 0;
    sea->fog = false;
    GameObject& water = MeshObject(w, "Sea", "Builtin/Plane", sea);
    water.transform().SetLocalScale({20, 1, 20});
    w.Step(1.0f / 60);
    const Rgba below = gl.Pixel(40, 4);  // about 40 degrees down: the sky there is mostly red
    EXPECT_LE(below.r, below.g + 8) << below;
    EXPECT_GT(below.r, 20) << below;  // the under-sea colour shows through
    const Rgba above = gl.Pixel(40, 115);
    EXPECT_GT(above.b, 150) << above;  // the sky still draws above the horizon
    EXPECT_GT(above.g, 20) << above;   // between its horizon and its top
    EXPECT_LT(above.r, 10) << above;
}

// The sky alone, looking level with 90 degrees of view: the horizon colour across the middle,
// towards the top colour above it and the bottom colour below, by the root of the sine.
TEST(SceneRender, SkyRunsFromItsHorizonToItsTopAndBottom) {
    GlWorld gl(80, 120);
    ASSERT_TRUE(gl.ok()) << gl.error;
    World& w = *gl.world;
    UnderPrimarySky(w);
    w.Step(1.0f / 60);
    const Rgba top = gl.Pixel(40, 119), middle = gl.Pixel(40, 60), bottom = gl.Pixel(40, 0);
    // 45 degrees up: sqrt(sin 45) = 0.84 of the way to the top colour.
    EXPECT_NEAR(top.b, 214, 6) << top;
    EXPECT_NEAR(top.g, 41, 6) << top;
    EXPECT_EQ(top.r, 0) << top;
    EXPECT_NEAR(bottom.r, 214, 6) << bottom;
    EXPECT_NEAR(bottom.g, 41, 6) << bottom;
    EXPECT_EQ(bottom.b, 0) << bottom;
    EXPECT_GT(middle.g, 200) << middle;
    EXPECT_LT(middle.r + middle.b, 60) << middle;
}
