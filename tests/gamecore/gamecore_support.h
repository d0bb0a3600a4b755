#pragma once
// A world for the game-core tests: the game's own assets behind a scratch asset folder the test
// may write into, a scratch save folder, a captured log and a pinned wall clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/world.h"

namespace gctest {

class Scratch {
  public:
    Scratch() {
        mDir = std::filesystem::temp_directory_path() /
               ("strike-gamecore-" + std::to_string(::getpid()) + "-" + std::to_string(sCounter++));
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir / "assets");
        std::filesystem::create_directories(mDir / "data");
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
    }
    void WriteAsset(const std::string& rel, const std::string& text) const {
        auto p = mDir / "assets" / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    std::filesystem::path Assets() const { return mDir / "assets"; }
    std::string Data() const { return (mDir / "data").string() + "/"; }
    std::string DataFile(const std::string& name) const { return Data() + name; }
    const std::filesystem::path& dir() const { return mDir; }

  private:
    std::filesystem::path mDir;
    static inline int sCounter = 0;
};

inline std::unique_ptr<engine::World> MakeWorld(const Scratch& s) {
    engine::WorldConfig cfg;
    cfg.assetRoots = {s.Assets(), std::filesystem::path(STRIKE_SOURCE_ASSETS)};
    cfg.fixedClock = true;
    auto w = std::make_unique<engine::World>(cfg);
    w->log().SetCapture(true);
    w->log().SetStderrLevel(engine::LogLevel::None);
    w->platform().dataDirectory = s.Data();
    return w;
}

// The surviving managers, as every scene includes them.
inline bool LoadSystemScene(engine::World& w, const std::string& extraObjects = "") {
    std::string doc = R"({"objects": [{"template": "Prefab/System"})" +
                      (extraObjects.empty() ? std::string() : "," + extraObjects) + "]}";
    return w.LoadSceneFromJson(engine::Json::parse(doc), "test scene");
}

inline std::string Dump(const engine::Log& log) {
    std::string s;
    for (auto& l : log.Captured()) s += l.text + "\n";
    return s;
}

}  // namespace gctest
