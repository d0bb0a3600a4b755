// The GUI's quads go out in one vertex batch, a draw per run of quads on one texture: the
// picture must be what drawing every quad on its own gives (GL: Xvfb under ./test, else SDL's
// offscreen driver).
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/world.h"
#include "engine/gui/gui_camera.h"
#include "engine/gui/gui_renderer.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/sprite.h"
#include "engine/gui/text_mesh.h"
#include "support/gl_window.h"

using namespace engine;

namespace {

// Overlapping sprites of one atlas, half see-through, turned and scaled, with text between them
// (another texture) so runs break and restart, and order decides what is on top.
const char* kLayout = R"({"objects": [
    {"name": "GUICamera", "components": [{"type": "GuiCamera", "clearColor": true, "backgroundColor": [0.2, 0.3, 0.4, 1]}]},
    {"name": "Panel", "transform": {"position": [0, 200, 0]}, "components": [{"type": "Sprite", "spriteName": "frame_flat"}]},
    {"name": "CoinA", "transform": {"position": [-60, 180, 0], "rotation": [0, 0, 30]},
     "components": [{"type": "Sprite", "spriteName": "icon_coin", "scale": [2.5, 2.5, 1], "orderInLayer": 1,
                     "color": [1, 0.5, 0.5, 0.6]}]},
    {"name": "CoinB", "transform": {"position": [-30, 170, 0]},
     "components": [{"type": "Sprite", "spriteName": "icon_coin", "scale": [1.7, 3, 1], "orderInLayer": 2}]},
    {"name": "Hello", "transform": {"position": [0, 170, 0]},
     "components": [{"type": "TextMesh", "text": "HELLO", "fontSize": 80, "color": [1, 1, 0.5, 0.8], "orderInLayer": 3}]},
    {"name": "CoinC", "transform": {"position": [40, 190, 0]},
     "components": [{"type": "Sprite", "spriteName": "icon_coin", "scale": [2, 2, 1], "orderInLayer": 4,
                     "color": [0.5, 1, 1, 0.7]}]},
    {"name": "CoinD", "transform": {"position": [13.5, -120.5, 0]},
     "components": [{"type": "Sprite", "spriteName": "icon_coin", "scale": [1.3, 1.3, 1], "orderInLayer": 5}]}
]})";

// A picture stored top row first, uploaded bottom row first as the device takes it.
uint32_t Upload(RenderDevice& device, const RgbaImage& img) {
    std::vector<uint8_t> rows(size_t(img.width()) * img.height() * 4);
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(&rows[size_t(img.height() - 1 - y) * img.width() * 4], img.data() + size_t(y) * img.width() * 4,
                    size_t(img.width()) * 4);
    return device.CreateTexture(GuiTextureDesc(img.width(), img.height()), rows.data());
}

}  // namespace

TEST(GuiBatch, DrawsWhatEveryQuadOnItsOwnDrawsInFewerDraws) {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderDevice> device;
    int w = 0, h = 0;
    std::string error;
    if (!testsupport::OpenGlWindow(540, 960, window, device, w, h, error)) {
        if (!window) GTEST_SKIP() << "no GL window: " << error;
        FAIL() << error;
    }

    World world;
    world.platform().screenWidth = w;
    world.platform().screenHeight = h;
    ASSERT_TRUE(world.LoadSceneFromJson(Json::parse(kLayout), "gui-batch"));
    world.Step(1.0f / 60);
    GuiSystem& gui = GuiSystem::Of(world);
    GuiCamera* cam = world.Find("GUICamera")->GetComponent<GuiCamera>();

    device->BeginFrame();
    gui.Draw(*device, w, h);
    const int batchedDraws = device->Stats().drawCalls;
    std::vector<uint8_t> batched;
    ASSERT_TRUE(device->ReadPixels(0, 0, 0, w, h, batched));

    // Every quad on its own: the unit square placed by its model matrix, its texture rectangle
    // given to the device, its colour as the draw's colour.
    const std::vector<GuiQuad> quads = gui.renderer().BuildDrawList(*cam);
    ASSERT_EQ(quads.size(), 6u);
    MeshData unit;
    unit.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    unit.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    unit.indices = {0, 2, 1, 0, 3, 2};
    const uint32_t mesh = device->CreateMesh(unit, false);
    device->BeginFrame();
    PassDesc pass;
    pass.viewport[2] = w;
    pass.viewport[3] = h;
    pass.clear = cam->backgroundColor;
    pass.clearDepth = false;
    pass.view = cam->ViewMatrix();
    pass.projection = cam->ProjectionMatrix();
    device->BeginPass(pass);
    std::vector<uint32_t> textures;
    for (const GuiQuad& q : quads) {
        const RgbaImage picture = q.atlas ? q.atlas->LoadPicture(q.page, error) : *q.picture;
        ASSERT_FALSE(picture.empty()) << q.name << ": " << error;
        DrawItem item;
        item.mesh = mesh;
        item.model = q.model;
        item.color = q.color;
        item.texture = textures.emplace_back(Upload(*device, picture));
        item.uvOffset = Vector2(q.uv.x, q.uv.y);
        item.uvScale = Vector2(q.uv.z, q.uv.w);
        item.lit = item.fog = item.depthWrite = item.depthTest = false;
        item.blend = BlendMode::Alpha;
        item.cull = CullMode::Off;
        device->Draw(item);
    }
    device->EndPass();
    std::vector<uint8_t> single;
    ASSERT_TRUE(device->ReadPixels(0, 0, 0, w, h, single));
    for (uint32_t t : textures) device->DestroyTexture(t);
    device->DestroyMesh(mesh);

    // A draw per run of quads on one texture (the coins share theirs; the text breaks the run).
    int runs = 0;
    for (size_t i = 0; i < quads.size(); ++i)
        runs += i == 0 || quads[i].textureKey != quads[i - 1].textureKey || quads[i].page != quads[i - 1].page;
    EXPECT_LE(runs, 4);
    EXPECT_EQ(batchedDraws, runs);
    ASSERT_EQ(batched.size(), single.size());
    int differ = 0, worst = 0, firstX = -1, firstY = -1;
    for (size_t i = 0; i < batched.size(); i += 4)
        for (int k = 0; k < 3; ++k) {
            const int d = std::abs(int(batched[i + size_t(k)]) - int(single[i + size_t(k)]));
            if (d && firstX < 0) firstX = int(i / 4) % w, firstY = int(i / 4) / w;
            differ += d > 0;
            worst = std::max(worst, d);
        }
    EXPECT_EQ(differ, 0) << "worst " << worst << ", first at (" << firstX << ", " << firstY << ")";
    gui.renderer().ReleaseDevice();
}
