// Atlas pictures are read only when something draws from them: headless nothing is uploaded or
// drawn yet every frame is known, and a drawing device gets exactly the atlases in use, with
// the right pixels under each sprite, again after a change of device.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/gui/gui_camera.h"
#include "engine/gui/gui_renderer.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/sprite.h"
#include "engine/render/null_render_device.h"
#include "gui/gui_scene.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Keeps a copy of every texture and mesh uploaded and the draws of the last frame.
struct UploadRecorder : NullRenderDevice {
    explicit UploadRecorder(bool takesDraws = true) : NullRenderDevice(takesDraws) {}
    struct Upload {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;  // bottom row first
    };
    std::map<uint32_t, Upload> live;
    int created = 0, destroyed = 0;
    std::vector<DrawItem> draws;
    std::map<uint32_t, MeshData> meshes;
    uint32_t CreateMesh(const MeshData& data, bool dynamic) override {
        uint32_t id = NullRenderDevice::CreateMesh(data, dynamic);
        meshes[id] = data;
        return id;
    }
    void UpdateMesh(uint32_t mesh, const MeshData& data) override {
        meshes[mesh] = data;
        NullRenderDevice::UpdateMesh(mesh, data);
    }
    uint32_t CreateTexture(const TextureDesc& d, const uint8_t* rgba) override {
        uint32_t id = NullRenderDevice::CreateTexture(d, rgba);
        ++created;
        Upload& u = live[id];
        u.width = d.width, u.height = d.height;
        if (rgba) u.rgba.assign(rgba, rgba + size_t(d.width) * d.height * 4);
        return id;
    }
    void DestroyTexture(uint32_t t) override {
        ++destroyed;
        live.erase(t);
        NullRenderDevice::DestroyTexture(t);
    }
    void BeginPass(const PassDesc& p) override {
        draws.clear();
        NullRenderDevice::BeginPass(p);
    }
    void Draw(const DrawItem& item) override {
        draws.push_back(item);
        NullRenderDevice::Draw(item);
    }
};

WorldConfig WithRootFirst(const fs::path& root) {
    WorldConfig cfg;
    if (root.empty()) return cfg;
    cfg.assetRoots = World().assets().Roots();
    cfg.assetRoots.insert(cfg.assetRoots.begin(), root);
    return cfg;
}

struct SpriteWorld {
    World world;
    explicit SpriteWorld(const char* objects, const fs::path& extraRoot = {})
        : world(WithRootFirst(extraRoot)) {
        guitest::LoadGuiScene(world, objects, "atlas-scene");
    }
    Sprite* Get(const char* name) { return world.Find(name)->GetComponent<Sprite>(); }
    GuiSystem& gui() { return GuiSystem::Of(world); }
};

// The sprite's pixels as the device would show them: each of a few frame pixels, reached
// through the quad's uv mapping (its corners' uvs, bottom-left, bottom-right, top-right,
// top-left, then the draw's uv transform) into the uploaded texture, must be the atlas
// picture's pixel there.
void ExpectDrawnAsInThePicture(const UploadRecorder& device, const DrawItem& item, const SpriteAtlas& atlas,
                               const SpriteFrame& f) {
    auto it = device.live.find(item.texture);
    ASSERT_NE(it, device.live.end());
    auto mesh = device.meshes.find(item.mesh);
    ASSERT_NE(mesh, device.meshes.end());
    const MeshData& m = mesh->second;
    ASSERT_EQ(item.range.indexCount, 6u) << "one quad";
    const uint32_t base = m.indices[item.range.indexStart];
    ASSERT_LE(base + 4, m.uvs.size());
    const Vector2 uv0 = m.uvs[base], uvX = m.uvs[base + 1] - uv0, uvY = m.uvs[base + 3] - uv0;
    const UploadRecorder::Upload& up = it->second;
    ASSERT_EQ(up.width, atlas.pages[size_t(f.page)].width);
    ASSERT_EQ(up.height, atlas.pages[size_t(f.page)].height);
    std::string error;
    RgbaImage picture = atlas.LoadPicture(f.page, error);
    ASSERT_FALSE(picture.empty()) << error;
    const int xs[] = {f.x, f.x + f.w / 2, f.x + f.w - 1};
    const int ys[] = {f.y, f.y + f.h / 3, f.y + f.h - 1};
    for (int px : xs)
        for (int py : ys) {
            float s = (float(px - f.x) + 0.5f) / float(f.w);
            float t = 1 - (float(py - f.y) + 0.5f) / float(f.h);
            const Vector2 uv = (uv0 + s * uvX + t * uvY) * item.uvScale + item.uvOffset;
            const float u = uv.x, v = uv.y;
            int tx = int(std::floor(u * float(up.width))), ty = int(std::floor(v * float(up.height)));
            ASSERT_TRUE(tx >= 0 && tx < up.width && ty >= 0 && ty < up.height);
            const uint8_t* got = &up.rgba[(size_t(ty) * up.width + tx) * 4];
            RgbaPixel want = picture.at(px, py);
            EXPECT_EQ(RgbaPixel(got[0], got[1], got[2], got[3]), want)
                << f.name << " at " << px << ", " << py;
        }
}

}  // namespace

// Headless: frames and bounds from the atlas files alone, no texture and no draw, and an
// unknown name still said once although nothing measures that sprite.
TEST(GuiAtlasOnDemand, HeadlessKnowsFramesWithoutUploadingOrDrawing) {
    SpriteWorld g(R"(
        {"name": "Coin", "components": [{"type": "Sprite", "spriteName": "icon_coin"}]},
        {"name": "Thumb", "components": [{"type": "Sprite", "spriteName": "samune_course_101"}]},
        {"name": "Typo", "components": [{"type": "Sprite", "spriteName": "icon_coin_typo"}]}
    )");
    UploadRecorder device(false);
    g.gui().SetDevice(&device, 540, 960);
    for (int i = 0; i < 3; ++i) g.world.Step(1.0f / 60);
    EXPECT_EQ(device.created, 0);
    EXPECT_TRUE(device.draws.empty());
    EXPECT_EQ(device.Stats().passes, 0);
    EXPECT_EQ(g.world.log().CountPart("Sprite \"icon_coin_typo\" is not in any atlas"), 1);
    // A name changed on a shown sprite is checked the next frame; a hidden one when it shows.
    g.Get("Coin")->SetSprite("icon_coin_typo2");
    g.Get("Typo")->rendererEnabled = false;
    g.Get("Typo")->SetSprite("icon_coin_typo3");
    g.world.Step(1.0f / 60);
    EXPECT_EQ(g.world.log().CountPart("Sprite \"icon_coin_typo2\" is not in any atlas"), 1);
    EXPECT_EQ(g.world.log().CountPart("Sprite \"icon_coin_typo3\" is not in any atlas"), 0);
    g.Get("Typo")->rendererEnabled = true;
    g.world.Step(1.0f / 60);
    EXPECT_EQ(g.world.log().CountPart("Sprite \"icon_coin_typo3\" is not in any atlas"), 1);
    // Renamed again after its check; and one made on an inactive object, renamed, then shown.
    g.Get("Coin")->SetSprite("icon_coin");
    g.world.Step(1.0f / 60);
    g.Get("Coin")->SetSprite("icon_coin_typo4");
    GameObject& late = g.world.CreateGameObject("Late");
    late.SetActive(false);
    late.AddComponent<Sprite>()->SetSprite("icon_coin_typo5");
    g.world.Step(1.0f / 60);
    EXPECT_EQ(g.world.log().CountPart("Sprite \"icon_coin_typo4\" is not in any atlas"), 1);
    EXPECT_EQ(g.world.log().CountPart("Sprite \"icon_coin_typo5\" is not in any atlas"), 0);
    late.SetActive(true);
    g.world.Step(1.0f / 60);
    EXPECT_EQ(g.world.log().CountPart("Sprite \"icon_coin_typo5\" is not in any atlas"), 1);
    EXPECT_EQ(g.Get("Thumb")->FrameSize(), Vector2(176, 120));
    EXPECT_EQ(g.Get("Thumb")->Atlas()->name, "Thumbs");
    EXPECT_EQ(g.Get("Thumb")->GetBounds().size, Vector3(176, 120, 0));
    g.gui().SetDevice(nullptr, 0, 0);
}

// Drawing: one texture per atlas in use, made when its first sprite draws; a sprite switched
// to another atlas brings that one in; a new device gets both again from the files, the same.
TEST(GuiAtlasOnDemand, UploadsOnlyTheAtlasesInUseAndAgainOnANewDevice) {
    SpriteWorld g(R"(
        {"name": "Coin", "components": [{"type": "Sprite", "spriteName": "icon_coin"}]}
    )");
    UploadRecorder first;
    g.gui().SetDevice(&first, 540, 960);
    g.world.Step(1.0f / 60);
    g.world.Step(1.0f / 60);
    Sprite* coin = g.Get("Coin");
    ASSERT_EQ(first.created, 1);
    ASSERT_EQ(first.draws.size(), 1u);
    ExpectDrawnAsInThePicture(first, first.draws[0], *coin->Atlas(), *coin->Frame());

    coin->SetSprite("samune_course_101");  // in another atlas, not drawn from yet
    g.world.Step(1.0f / 60);
    EXPECT_EQ(first.created, 2);
    ASSERT_EQ(first.draws.size(), 1u);
    EXPECT_EQ(coin->Atlas()->name, "Thumbs");
    ExpectDrawnAsInThePicture(first, first.draws[0], *coin->Atlas(), *coin->Frame());

    UploadRecorder second;
    g.gui().SetDevice(&second, 540, 960);
    EXPECT_EQ(first.destroyed, 2) << "the old device's textures are given back";
    g.world.Step(1.0f / 60);
    EXPECT_EQ(second.created, 1) << "only the atlas drawn now";
    ASSERT_EQ(second.draws.size(), 1u);
    ExpectDrawnAsInThePicture(second, second.draws[0], *coin->Atlas(), *coin->Frame());
    g.gui().SetDevice(nullptr, 0, 0);
    EXPECT_EQ(second.BadReferences(), 0);
}

// An atlas whose picture went bad after it loaded: said once with the file, its sprite not
// drawn, the rest of the GUI still is.
TEST(GuiAtlasOnDemand, UnreadablePictureIsReportedOnceAndNotDrawn) {
    fs::path root = fs::temp_directory_path() / ("atlas_on_demand_" + std::to_string(::getpid()));
    fs::create_directories(root / "Gui/Atlas");
    RgbaImage page(8, 8);
    ASSERT_TRUE(page.SavePng((root / "Gui/Atlas/Tiny.png").string(), nullptr));
    std::ofstream(root / "Gui/Atlas/Tiny.json") << R"({"image": "Tiny.png", "width": 16, "height": 16,
        "sprites": {"tiny_dot": {"x": 0, "y": 0, "w": 16, "h": 16}}})";
    {
        SpriteWorld g(R"(
            {"name": "Coin", "components": [{"type": "Sprite", "spriteName": "icon_coin"}]},
            {"name": "Dot", "components": [{"type": "Sprite", "atlas": "Tiny", "spriteName": "tiny_dot"}]}
        )",
                      root);
        EXPECT_EQ(g.Get("Dot")->FrameSize(), Vector2(16, 16)) << "the size comes from the JSON";
        UploadRecorder device;
        g.gui().SetDevice(&device, 540, 960);
        for (int i = 0; i < 3; ++i) g.world.Step(1.0f / 60);
        EXPECT_EQ(g.world.log().CountPart("Tiny.png is 8 x 8, the atlas says 16 x 16"), 1);
        ASSERT_EQ(device.draws.size(), 1u) << "the coin draws";
        ExpectDrawnAsInThePicture(device, device.draws[0], *g.Get("Coin")->Atlas(), *g.Get("Coin")->Frame());
        g.gui().SetDevice(nullptr, 0, 0);
    }
    fs::remove_all(root);
}

// A scene change gives back the atlas pages the new scene does not draw and keeps the ones it
// does (no second upload); a page given back comes again, right, when something shows it. A
// screen in English never uploads a Japanese page.
TEST(GuiAtlasOnDemand, SceneChangeGivesBackThePagesTheNewSceneDoesNotDraw) {
    fs::path root = fs::temp_directory_path() / ("atlas_pages_" + std::to_string(::getpid()));
    fs::create_directories(root / "Scenes");
    const char* camera = R"({"name": "GUICamera", "components": [{"type": "GuiCamera"}]})";
    auto sprite = [](const char* name, const char* sprite, int y) {
        return fmt::format(R"({{"name": "{}", "transform": {{"position": [0, {}, 0]}},
                               "components": [{{"type": "Sprite", "spriteName": "{}"}}]}})",
                           name, y, sprite);
    };
    std::ofstream(root / "Scenes/PagesA.json")
        << fmt::format(R"({{"objects": [{}, {}, {}, {}]}})", camera, sprite("Coin", "icon_coin", 300),
                       sprite("Window", "window_dark", 0), sprite("Back", "botton_back_en", -300));
    std::ofstream(root / "Scenes/PagesB.json")
        << fmt::format(R"({{"objects": [{}, {}]}})", camera, sprite("Coin", "icon_coin", 300));
    {
        World world(WithRootFirst(root));
        world.platform().screenWidth = 540;
        world.platform().screenHeight = 960;
        world.log().SetStderrLevel(LogLevel::None);
        ASSERT_TRUE(world.LoadSceneNow("PagesA"));
        UploadRecorder device;
        GuiSystem& gui = GuiSystem::Of(world);
        gui.SetDevice(&device, 540, 960);
        world.Step(1.0f / 60);
        world.Step(1.0f / 60);
        auto pageOf = [&](const char* object) {
            Sprite* s = world.Find(object)->GetComponent<Sprite>();
            return std::make_pair(s->Atlas().get(), s->Frame()->page);
        };
        std::set<std::pair<const SpriteAtlas*, int>> shown = {pageOf("Coin"), pageOf("Window"), pageOf("Back")};
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(device.created, int(shown.size())) << "the pages drawn, no other (none Japanese)";
        const auto coinPage = pageOf("Coin");

        world.LoadScene("PagesB");
        world.Step(1.0f / 60);  // the change happens at the end of this frame
        world.Step(1.0f / 60);  // the new scene's first frame
        EXPECT_EQ(device.created, int(shown.size())) << "the coin's page was kept, not uploaded again";
        EXPECT_EQ(device.live.size(), 1u) << "only the coin's page is still on the device";
        EXPECT_EQ(gui.renderer().AtlasPagesUploaded(), 1);
        Sprite* coin = world.Find("Coin")->GetComponent<Sprite>();
        EXPECT_EQ(std::make_pair(coin->Atlas().get(), coin->Frame()->page), coinPage);
        ASSERT_EQ(device.draws.size(), 1u);
        ExpectDrawnAsInThePicture(device, device.draws[0], *coin->Atlas(), *coin->Frame());

        coin->SetSprite("window_dark");
        world.Step(1.0f / 60);
        EXPECT_EQ(device.created, int(shown.size()) + 1) << "a page given back comes again when shown";
        ASSERT_EQ(device.draws.size(), 1u);
        ExpectDrawnAsInThePicture(device, device.draws[0], *coin->Atlas(), *coin->Frame());
        gui.SetDevice(nullptr, 0, 0);
        EXPECT_EQ(device.BadReferences(), 0);
    }
    fs::remove_all(root);
}
