// The GUI drawn by the GL device (Xvfb under ./test, else SDL's offscreen driver): sprites and
// text appear where the layout puts them, at two window sizes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/world.h"
#include "engine/gui/gui_camera.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/sprite.h"
#include "engine/gui/text_mesh.h"
#include "support/gl_window.h"

using namespace engine;

namespace {

const char* kLayout = R"({"objects": [
    {"name": "GUICamera", "components": [{"type": "GuiCamera", "clearColor": true, "backgroundColor": [0, 0, 0, 1]}]},
    {"name": "Panel", "transform": {"position": [0, 300, 0]}, "components": [{"type": "Sprite", "spriteName": "frame_flat"}]},
    {"name": "Coin", "transform": {"position": [-200, -300, 0]},
     "components": [{"type": "Sprite", "spriteName": "icon_coin", "scale": [3, 3, 1], "orderInLayer": 1}]},
    {"name": "Hello", "transform": {"position": [0, -60, 0]},
     "components": [{"type": "TextMesh", "text": "HELLO", "fontSize": 80, "color": [1, 1, 1, 1]}]},
    {"name": "Strike", "transform": {"position": [-40, -300, 0]},
     "components": [{"type": "TextMesh", "text": "ストライク", "fontSize": 60, "color": [1, 1, 1, 1], "anchor": "MiddleLeft"}]}
]})";

struct Screen {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
    int Bright(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
                n += At(x, y)[0] > 200 && At(x, y)[1] > 200;
        return n;
    }
};

}  // namespace

class GuiScreenshot : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(GuiScreenshot, SpritesAndTextWhereTheLayoutPutsThem) {
    auto [winW, winH] = GetParam();
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderDevice> device;
    int w = 0, h = 0;
    std::string error;
    if (!testsupport::OpenGlWindow(winW, winH, window, device, w, h, error)) {
        if (!window) GTEST_SKIP() << "no GL window: " << error;
        FAIL() << error;
    }

    World world;
    world.platform().screenWidth = w;
    world.platform().screenHeight = h;
    ASSERT_TRUE(world.LoadSceneFromJson(Json::parse(kLayout), "gui-screenshot"));
    world.Step(1.0f / 60);
    GuiSystem& gui = GuiSystem::Of(world);
    device->BeginFrame();
    gui.Draw(*device, w, h);
    Screen shot{{}, w, h};
    ASSERT_TRUE(device->ReadPixels(0, 0, 0, w, h, shot.rgba));
    GuiCamera* cam = world.Find("GUICamera")->GetComponent<GuiCamera>();

    // The panel's middle shows the panel's own middle pixel.
    Sprite* panel = world.Find("Panel")->GetComponent<Sprite>();
    const SpriteFrame* f = panel->Frame();
    RgbaPixel want = panel->Atlas()->LoadPicture(f->page, error).at(f->x + f->w / 2, f->y + f->h / 2);
    Vector2 c = cam->GuiToScreen({0, 300, 0});
    const uint8_t* got = shot.At(int(c.x), int(c.y));
    EXPECT_NEAR(got[0], want.r, 12);
    EXPECT_NEAR(got[1], want.g, 12);
    EXPECT_NEAR(got[2], want.b, 12);
    // Its border is drawn at its edge: 290 units left of centre lies on the frame's green rim.
    Vector2 rim = cam->GuiToScreen({-287, 300, 0});
    const uint8_t* edge = shot.At(int(rim.x), int(rim.y));
    EXPECT_GT(edge[1], edge[0] + 40);
    // Just outside the panel: the cleared background.
    Vector2 out = cam->GuiToScreen({-305, 300, 0});
    EXPECT_LT(shot.At(int(out.x), int(out.y))[1], 10);

    // The coin (48 x 48 at scale 3) is gold at its centre, black beyond its 72-unit radius.
    Vector2 coin = cam->GuiToScreen({-200, -300, 0});
    const uint8_t* gold = shot.At(int(coin.x), int(coin.y) + int(40 * cam->PixelScale()));
    EXPECT_GT(gold[0], 180);
    EXPECT_GT(gold[1], 120);
    EXPECT_LT(gold[2], 120);
    Vector2 beyond = cam->GuiToScreen({-200 + 80, -300 + 80, 0});
    EXPECT_LT(shot.At(int(beyond.x), int(beyond.y))[0], 10);

    // White text inside each label's box, none in the empty band between them.
    for (const char* name : {"Hello", "Strike"}) {
        SCOPED_TRACE(name);
        TextMesh* t = world.Find(name)->GetComponent<TextMesh>();
        GuiBounds b = t->GetWorldBounds(cam->PixelScale());
        Vector2 lo = cam->GuiToScreen(b.min()), hi = cam->GuiToScreen(b.max());
        int inside = shot.Bright(int(lo.x), int(lo.y), int(hi.x), int(hi.y));
        EXPECT_GT(inside, int((hi.x - lo.x) * (hi.y - lo.y) * 0.03f));
    }
    Vector2 bandLo = cam->GuiToScreen({-320, -200, 0}), bandHi = cam->GuiToScreen({320, -130, 0});
    EXPECT_EQ(shot.Bright(int(bandLo.x), int(bandLo.y), int(bandHi.x), int(bandHi.y)), 0);
    // The Japanese label starts at its anchor (x = -40) and stays right of it.
    Vector2 leftOfStrike = cam->GuiToScreen({-110, -330, 0}), anchor = cam->GuiToScreen({-42, -270, 0});
    EXPECT_EQ(shot.Bright(int(leftOfStrike.x), int(leftOfStrike.y), int(anchor.x), int(anchor.y)), 0);
    if (const char* dump = std::getenv("GUI_SCREENSHOT_DUMP")) {
        RgbaImage img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = shot.At(x, h - 1 - y);
                img.at(x, y) = {p[0], p[1], p[2], 255};
            }
        img.SavePng(std::string(dump) + std::to_string(w) + ".png", nullptr);
    }
    gui.SetDevice(nullptr, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, GuiScreenshot,
                         ::testing::Values(std::make_pair(270, 480), std::make_pair(540, 960)));
