#pragma once
// A GUI drawn by the GL device (Xvfb under ./test, else SDL's offscreen driver) and read back, for
// tests that check what a player sees: a scene of GUI templates in a world of the given screen
// size and language; Shoot() draws one frame; ExpectDrawn(path) checks that the sprite at a path
// shows on screen where the layout puts it. GUI_SCREENSHOT_DUMP=prefix writes the pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gui/gui_camera.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/rgba_image.h"
#include "engine/gui/sprite.h"
#include "support/gl_window.h"

namespace testsupport {

class GuiScreenshot {
  public:
    // False (with the reason) when this machine has no GL window.
    bool Open(int width, int height, bool japanese, const std::string& sceneJson, std::string& why) {
        std::unique_ptr<engine::Window> opened;
        const bool ok = OpenGlWindow(width, height, opened, device, w, h, why);
        window = std::move(opened);
        if (!ok) return false;
        saveDir = std::filesystem::temp_directory_path() / ("gui_shot_" + std::to_string(::getpid()));
        std::filesystem::create_directories(saveDir);
        world = std::make_unique<engine::World>();
        world->log().SetStderrLevel(engine::LogLevel::Error);
        world->platform().screenWidth = w;
        world->platform().screenHeight = h;
        world->platform().dataDirectory = saveDir.string() + "/";
        world->platform().language = japanese ? engine::SystemLanguage::Japanese : engine::SystemLanguage::English;
        if (!world->LoadSceneFromJson(engine::Json::parse(sceneJson), "Stage100")) {
            why = "the scene did not load";
            return false;
        }
        world->Step(1.0f / 60);
        return true;
    }
    ~GuiScreenshot() {
        if (world) engine::GuiSystem::Of(*world).SetDevice(nullptr, 0, 0);
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
    }

    void Steps(float seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) world->Step(1.0f / 60);
    }

    // Draws a frame and reads it back (rows bottom to top).
    void Shoot(const std::string& name) {
        world->Step(1.0f / 60);
        device->BeginFrame();
        engine::GuiSystem::Of(*world).Draw(*device, w, h);
        ASSERT_TRUE(device->ReadPixels(0, 0, 0, w, h, pixels));
        if (const char* dump = std::getenv("GUI_SCREENSHOT_DUMP")) {
            engine::RgbaImage img(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint8_t* q = &pixels[(size_t(h - 1 - y) * w + x) * 4];
                    img.at(x, y) = {q[0], q[1], q[2], 255};
                }
            img.SavePng(std::string(dump) + name + "_" + std::to_string(w) + ".png", nullptr);
        }
    }

    engine::Sprite* SpriteAt(const std::string& path) {
        engine::GameObject* root = world->Find(path.substr(0, path.find('/')));
        engine::Transform* t = root ? root->transform().Find(path.substr(path.find('/') + 1)) : nullptr;
        return t ? t->gameObject().GetComponent<engine::Sprite>() : nullptr;
    }

    // Of a grid of the sprite's opaque picture pixels, most are found where the layout puts them.
    void ExpectDrawn(const std::string& path) {
        SCOPED_TRACE(path);
        engine::Sprite* s = SpriteAt(path);
        ASSERT_TRUE(s && s->IsVisible());
        const engine::SpriteFrame* f = s->Frame();
        ASSERT_TRUE(f) << s->CurrentSprite();
        std::string error;
        engine::RgbaImage pic = s->Atlas()->LoadPicture(f->page, error);
        ASSERT_TRUE(error.empty()) << error;
        engine::GuiCamera* cam = world->Find("GUICamera")->GetComponent<engine::GuiCamera>();
        const engine::GuiBounds box = s->GetWorldBounds();
        int tried = 0, found = 0;
        for (int gy = 1; gy < 6; ++gy)
            for (int gx = 1; gx < 6; ++gx) {
                const int px = f->x + f->w * gx / 6, py = f->y + f->h * gy / 6;
                const engine::RgbaPixel want = pic.at(px, py);
                if (want.a < 250) continue;
                ++tried;
                const engine::Vector3 gui(box.min().x + box.size.x * float(gx) / 6.0f,
                                          box.max().y - box.size.y * float(gy) / 6.0f, 0);
                const engine::Vector2 sp = cam->GuiToScreen(gui);
                const int x = int(sp.x), y = int(sp.y);
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const uint8_t* got = &pixels[(size_t(y) * w + x) * 4];
                found += std::abs(got[0] - want.r) < 40 && std::abs(got[1] - want.g) < 40 &&
                         std::abs(got[2] - want.b) < 40;
            }
        ASSERT_GT(tried, 3);
        EXPECT_GE(found, tried / 2) << found << " of " << tried << " sampled pixels";
    }

    std::shared_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderDevice> device;
    std::unique_ptr<engine::World> world;
    std::filesystem::path saveDir;
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
};

}  // namespace testsupport
