#pragma once
// Small helpers shared by the core tests: a world over a temporary asset folder and a journal
// that recording behaviours write to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "support/temp_assets.h"

namespace coretest {

struct Journal : engine::Service {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
};

using TempAssets = testsupport::TempAssets;

// A world over a temporary asset folder, with the log captured.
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
