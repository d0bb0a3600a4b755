#pragma once
// A world for the menu tests: the game's assets (source and generated) behind a scratch asset
// folder a test may write into, a scratch save folder, a captured log, and a finger that presses
// buttons where they are drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/world.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_camera.h"
#include "engine/gui/sprite.h"
#include "game/core/game_manager.h"

namespace menustest {

namespace fs = std::filesystem;

class MenuWorld {
  public:
    MenuWorld() {
        mDir = fs::temp_directory_path() / ("strike-menus-" + std::to_string(::getpid()) + "-" + std::to_string(sCounter++));
        fs::remove_all(mDir);
        fs::create_directories(mDir / "assets");
        fs::create_directories(mDir / "data");
    }
    ~MenuWorld() {
        world.reset();
        std::error_code ec;
        fs::remove_all(mDir, ec);
    }

    void WriteAsset(const std::string& rel, const std::string& text) const {
        auto p = mDir / "assets" / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // A stage scene that is only a marker, so a course can name it without loading a course, and
    // a stage record for it where the game has none (a course needs both to open).
    void WriteStageScene(const std::string& name, bool withRecord = true) const {
        WriteAsset("Scenes/" + name + ".json", R"({"objects": [{"name": "StageMarker"}]})");
        const std::string record = "Stage/StageInfo" + name.substr(name.size() - 3) + ".json";
        if (withRecord && !fs::exists(fs::path(STRIKE_SOURCE_ASSETS) / record))
            WriteAsset(record, R"({"_LimitType": "Frame", "_FrameLimit": 10, "_ClearType": "Score", "_ClearScore": 100})");
    }
    // The game's assets copied into the scratch folder, which then stands alone: a test may take
    // a file away.
    void CopyGameAssets() {
        fs::copy(fs::path(STRIKE_SOURCE_ASSETS), mDir / "assets", fs::copy_options::recursive | fs::copy_options::skip_existing);
        mOwnAssets = true;
    }
    void RemoveAsset(const std::string& rel) const { fs::remove(mDir / "assets" / rel); }
    std::string Data() const { return (mDir / "data").string() + "/"; }
    bool DataFileExists(const std::string& name) const { return fs::exists(mDir / "data" / name); }

    // A fresh world (the saves in the data folder stay): the same as starting the game again.
    engine::World& Start(bool japanese = false) {
        world.reset();
        engine::WorldConfig cfg;
        cfg.assetRoots = {mDir / "assets", fs::path(STRIKE_SOURCE_ASSETS), fs::path(STRIKE_GENERATED_ASSETS)};
        if (mOwnAssets) cfg.assetRoots = {mDir / "assets", fs::path(STRIKE_GENERATED_ASSETS)};
        cfg.fixedClock = true;
        world = std::make_unique<engine::World>(cfg);
        world->log().SetCapture(true);
        world->log().SetStderrLevel(engine::LogLevel::None);
        world->platform().dataDirectory = Data();
        world->platform().language = japanese ? engine::SystemLanguage::Japanese : engine::SystemLanguage::English;
        world->platform().quit = [this] { ++quits; };
        world->platform().openUrl = [this](const std::string& url) {
            openedUrls.push_back(url);
            return true;
        };
        return *world;
    }
    // Loads a scene and runs its first frames.
    // Loads a scene (the first one at once, later ones as the game changes scenes, at the end of
    // a frame) and runs its first frames.
    bool Load(const std::string& scene, int frames = 3) {
        if (world->activeSceneName().empty()) {
            if (!world->LoadSceneNow(scene)) return false;
        } else {
            world->LoadScene(scene);
            Frames(1);
            if (world->activeSceneName() != scene) return false;
        }
        Frames(frames);
        return true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world->input().BeginFrame();
            world->Step(1.0f / 60.0f);
        }
    }
    game::GameManager& Gm() { return *game::GameManager::Instance(*world); }

    engine::GameObject* Obj(const std::string& path) const { return world->Find(path); }
    bool Shown(const std::string& path) const {
        auto* o = world->Find(path);
        return o && o->activeInHierarchy();
    }
    // Where a person presses the button of this object: the middle of its drawn face.
    engine::Vector2 ScreenPoint(const std::string& path) {
        auto* o = world->Find(path);
        EXPECT_TRUE(o) << path;
        if (!o) return {0, 0};
        auto* cam = world->Find("GUICamera")->GetComponent<engine::GuiCamera>();
        engine::GuiBounds b;
        if (auto* button = o->GetComponent<engine::Button>(); button && button->GetHitBounds(b))
            return cam->GuiToScreen(b.center);
        return cam->GuiToScreen(o->transform().position());
    }
    // A tap: down on one frame, up on the next, then a frame for what it starts.
    void Tap(const std::string& path) {
        const engine::Vector2 at = ScreenPoint(path);
        world->input().BeginFrame();
        world->input().TouchDown(0, at);
        world->input().MouseButton(0, true);
        world->input().SetMousePosition(at);
        world->Step(1.0f / 60.0f);
        world->input().BeginFrame();
        world->input().TouchUp(0, at);
        world->input().MouseButton(0, false);
        world->Step(1.0f / 60.0f);
        Frames(1);
    }
    int LogCount(const std::string& text) const {
        int n = 0;
        for (auto& l : world->log().Captured())
            if (l.text.find(text) != std::string::npos) ++n;
        return n;
    }
    std::string Dump() const {
        std::string s;
        for (auto& l : world->log().Captured()) s += l.text + "\n";
        return s;
    }

    std::unique_ptr<engine::World> world;
    int quits = 0;
    std::vector<std::string> openedUrls;

  private:
    fs::path mDir;
    bool mOwnAssets = false;
    static inline int sCounter = 0;
};

}  // namespace menustest
