#pragma once
// A world for the presentation-toolkit tests: a scratch asset folder in front of the game's own
// and generated assets (atlases, texts), a screen of the given size, the log captured, and a
// scene of the surviving managers, a GUI camera and the given objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "support/temp_assets.h"

namespace uitest {

constexpr float kDt = 1.0f / 60.0f;

struct UiWorld {
    testsupport::TempAssets scratch{"ui"};
    std::unique_ptr<engine::World> w;

    explicit UiWorld(int screenW = 540, int screenH = 960) {
        engine::WorldConfig cfg;
        cfg.assetRoots = engine::World().assets().Roots();
        cfg.assetRoots.insert(cfg.assetRoots.begin(), scratch.dir());
        cfg.fixedClock = true;
        w = std::make_unique<engine::World>(cfg);
        w->log().SetCapture(true);
        w->log().SetStderrLevel(engine::LogLevel::None);
        w->platform().screenWidth = screenW;
        w->platform().screenHeight = screenH;
    }
    // `cameraMode` is the GUI camera's scaleMode; `objects` the JSON of more objects, comma-separated.
    bool Load(const std::string& objects, const std::string& cameraMode = "PixelPerfect") {
        std::string doc = R"({"objects": [{"template": "Prefab/System"},
            {"name": "GUICamera", "components": [{"type": "GuiCamera", "scaleMode": ")" +
                          cameraMode + "\"}]}" + (objects.empty() ? "" : "," + objects) + "]}";
        return w->LoadSceneFromJson(engine::Json::parse(doc), "ui test");
    }
    engine::GameObject& Obj(const std::string& name) {
        engine::GameObject* go = w->Find(name);
        EXPECT_NE(go, nullptr) << name;
        return *go;
    }
    template <class T>
    T& Get(const std::string& name) {
        T* c = Obj(name).GetComponent<T>();
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    std::string Log() const {
        std::string s;
        for (auto& l : w->log().Captured()) s += l.text + "\n";
        return s;
    }
    int Count(const std::string& needle) const {
        int n = 0;
        for (auto& l : w->log().Captured()) n += l.text.find(needle) != std::string::npos;
        return n;
    }
};

}  // namespace uitest
