// The stage HUD drawn by the GL device (Xvfb under ./test, else SDL's offscreen driver): the
// aiming screen, a strike banner, the pause menu and the ball select menu, each element drawn
// where the template puts it and not covered. HUD_SCREENSHOT_DUMP=prefix writes the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_camera.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/sprite.h"
#include "engine/platform/window.h"
#include "engine/render/gl_render_device.h"
#include "game/hud/in_game_gui_manager.h"

namespace {

using namespace engine;

const char* kScene = R"({"objects": [
    {"template": "Prefab/System"},
    {"name": "GUICamera", "components": [{"type": "GuiCamera", "clearColor": true, "backgroundColor": [0.1, 0.5, 0.2, 1]}]},
    {"name": "Stage", "components": [{"type": "StageFlowBase"}]},
    {"template": "Prefab/Gui/Hud", "name": "HUD"}
]})";

struct Param {
    const char* lang;
    int w, h;
};

class HudScreenshot : public ::testing::TestWithParam<Param> {
  protected:
    void SetUp() override {
        const Param p = GetParam();
        WindowOptions o;
        o.width = p.w;
        o.height = p.h;
        o.resizable = false;
        o.vsync = false;
        o.hidden = true;
        o.offscreen = !std::getenv("DISPLAY");
        std::string error;
        window = Window::Create(o, error);
        if (!window) GTEST_SKIP() << "no GL window: " << error;
        device = GlRenderDevice::Create(false, error);
        ASSERT_TRUE(device) << error;
        window->DrawableSize(w, h);
        device->SetBackBufferSize(w, h);

        saveDir = std::filesystem::temp_directory_path() / ("hud_shot_" + std::to_string(::getpid()));
        std::filesystem::create_directories(saveDir);
        world = std::make_unique<World>();
        world->log().SetStderrLevel(LogLevel::Error);
        world->platform().screenWidth = w;
        world->platform().screenHeight = h;
        world->platform().dataDirectory = saveDir.string() + "/";
        world->platform().language = std::string(p.lang) == "ja" ? SystemLanguage::Japanese : SystemLanguage::English;
        ASSERT_TRUE(world->LoadSceneFromJson(Json::parse(kScene), "Stage100"));
        world->Step(1.0f / 60);
        hud = game::InGameGUIManager::Instance(*world);
        ASSERT_TRUE(hud);
    }
    void TearDown() override {
        if (world) GuiSystem::Of(*world).SetDevice(nullptr, 0, 0);
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
    }

    // Draws a frame and reads it back (rows bottom to top).
    void Shoot(const std::string& name) {
        world->Step(1.0f / 60);
        GuiSystem& gui = GuiSystem::Of(*world);
        device->BeginFrame();
        gui.Draw(*device, w, h);
        ASSERT_TRUE(device->ReadPixels(0, 0, 0, w, h, pixels));
        if (const char* dump = std::getenv("HUD_SCREENSHOT_DUMP")) {
            RgbaImage img(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint8_t* q = &pixels[(size_t(h - 1 - y) * w + x) * 4];
                    img.at(x, y) = {q[0], q[1], q[2], 255};
                }
            img.SavePng(std::string(dump) + name + "_" + GetParam().lang + "_" + std::to_string(w) + ".png", nullptr);
        }
    }

    // A path's last two names anywhere below `root` (groups move between panels).
    static Transform* FindDeep(Transform& root, const std::string& tail) {
        if (Transform* t = root.Find(tail)) return t;
        for (Transform* c : root.children())
            if (Transform* t = FindDeep(*c, tail)) return t;
        return nullptr;
    }

    // The sprite at `path` shows on screen: of a grid of its opaque picture pixels, most are
    // found at the place the layout gives them.
    void ExpectDrawn(const std::string& path) {
        SCOPED_TRACE(path);
        GameObject* go = world->Find(path.substr(0, path.find('/')));
        Transform* t = go ? go->transform().Find(path.substr(path.find('/') + 1)) : nullptr;
        if (!t && go) t = FindDeep(go->transform(), path.substr(path.rfind('/', path.rfind('/') - 1) + 1));
        ASSERT_TRUE(t);
        Sprite* s = t->gameObject().GetComponent<Sprite>();
        ASSERT_TRUE(s && s->IsVisible());
        const SpriteFrame* f = s->Frame();
        ASSERT_TRUE(f) << s->CurrentSprite();
        std::string error;
        RgbaImage pic = s->Atlas()->LoadPicture(error);
        ASSERT_TRUE(error.empty()) << error;
        GuiCamera* cam = world->Find("GUICamera")->GetComponent<GuiCamera>();
        const Vector3 centre = t->position();
        int tried = 0, found = 0;
        for (int gy = 1; gy < 6; ++gy)
            for (int gx = 1; gx < 6; ++gx) {
                const int px = f->x + f->w * gx / 6, py = f->y + f->h * gy / 6;
                const RgbaPixel want = pic.at(px, py);
                if (want.a < 250) continue;
                ++tried;
                const Vector3 gui(centre.x + (f->w * gx / 6.0f - f->w / 2.0f) * s->scale.x,
                                  centre.y - (f->h * gy / 6.0f - f->h / 2.0f) * s->scale.y, 0);
                const Vector2 sp = cam->GuiToScreen(gui);
                const int x = int(sp.x), y = int(sp.y);
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const uint8_t* got = &pixels[(size_t(y) * w + x) * 4];
                found += std::abs(got[0] - want.r) < 40 && std::abs(got[1] - want.g) < 40 && std::abs(got[2] - want.b) < 40;
            }
        ASSERT_GT(tried, 3);
        EXPECT_GE(found, tried / 2) << found << " of " << tried << " sampled pixels";
    }

    std::shared_ptr<Window> window;
    std::unique_ptr<GlRenderDevice> device;
    std::unique_ptr<World> world;
    game::InGameGUIManager* hud = nullptr;
    std::filesystem::path saveDir;
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
};

TEST_P(HudScreenshot, AimingScreenStrikeBannerPauseAndBallMenus) {
    hud->ShowMainGUI();
    Shoot("aiming");
    // Language variants follow the device: the pause menu's title is the "_jp" or "_en" picture.
    const std::string suffix = std::string(GetParam().lang) == "ja" ? "_jp" : "_en";
    Sprite* title = world->Find("HUD")->transform().Find("PauseGUI/Title")->gameObject().GetComponent<Sprite>();
    hud->ShowPauseMenu();
    world->Step(1.0f / 60);
    EXPECT_EQ(title->CurrentSprite(), "moji_pause" + suffix);
    hud->ClosePauseMenu();
    for (const char* p : {"HUD/MainGUI/PauseButton", "HUD/MainGUI/BallButton", "HUD/MainGUI/PinZoomButton",
                          "HUD/FrameGUI/Row/Box0/Face", "HUD/FrameGUI/Row/Box4/Face",
                          "HUD/FrameGUI/ClearInfo/ScoreMozi"})
        ExpectDrawn(p);
    ExpectDrawn("HUD/CoinInfo/Icon");

    hud->ShowChaseBallGUI();
    hud->ShowChaseBallResultGUI(game::ResultType::Strike);
    Shoot("strike");
    ExpectDrawn("HUD/ChaseBallGUI/Strike/Banner");

    hud->ShowPauseMenu();
    Shoot("pause");
    for (const char* p : {"HUD/PauseGUI/Title", "HUD/PauseGUI/Buttons/Back", "HUD/PauseGUI/Buttons/Retry",
                          "HUD/PauseGUI/Buttons/Retire"})
        ExpectDrawn(p);
    ExpectDrawn("HUD/CoinInfo/Icon");  // the coins came along onto the menu
    hud->ClosePauseMenu();

    // The first opening explains the menu; read, the menu itself shows.
    hud->ShowBallSelectMenu();
    Shoot("ballhelp");
    ExpectDrawn("HUD/BallSelectGUI/Menu/TutorialWindow/Base");
    ExpectDrawn("HUD/BallSelectGUI/Menu/TutorialWindow/Next");
    GameObject& menu = world->Find("HUD")->transform().Find("BallSelectGUI/Menu")->gameObject();
    for (int page = 0; page < 3; ++page) world->SendMessage(menu, "TouchTutorialNext");  // its Next button
    Shoot("balls");
    // No ball holder in this scene: the power and aim slots read as worn out (under their
    // overlay, with the repair buttons off).
    for (const char* p : {"HUD/BallSelectGUI/Menu/Title", "HUD/BallSelectGUI/Menu/Icon0/Face",
                          "HUD/BallSelectGUI/Menu/RepairOff1", "HUD/BallSelectGUI/Menu/RepairOff2",
                          "HUD/BallSelectGUI/Menu/Back", "HUD/CoinInfo/Icon"})
        ExpectDrawn(p);
}

INSTANTIATE_TEST_SUITE_P(Screens, HudScreenshot,
                         ::testing::Values(Param{"en", 540, 960}, Param{"ja", 540, 960}, Param{"en", 1080, 1920}),
                         [](const auto& info) {
                             return std::string(info.param.lang) + "_" + std::to_string(info.param.w);
                         });

}  // namespace
