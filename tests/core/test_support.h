#pragma once
// Small helpers shared by the core tests: a world over a temporary asset folder and a journal
// that recording behaviours write to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace coretest {

struct Journal : engine::Service {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
};

// A temporary asset folder the test writes files into, and a world over it.
class TempAssets {
public:
    TempAssets() {
        mDir = std::filesystem::temp_directory_path() /
               ("strike-core-" + std::to_string(::getpid()) + "-" + std::to_string(sCounter++));
        std::filesystem::create_directories(mDir);
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
    }
    void Write(const std::string& rel, const std::string& text) {
        auto p = mDir / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    const std::filesystem::path& dir() const { return mDir; }

private:
    std::filesystem::path mDir;
    static inline int sCounter = 0;
};

inline std::unique_ptr<engine::World> MakeWorld(const TempAssets& assets) {
    engine::WorldConfig cfg;
    cfg.assetRoots = {assets.dir()};
    auto w = std::make_unique<engine::World>(cfg);
    w->log().SetCapture(true);
    w->log().SetStderrLevel(engine::LogLevel::None);
    w->Add(std::make_unique<Journal>());
    return w;
}

inline Journal& J(engine::World& w) { return *w.Get<Journal>(); }

}  // namespace coretest
