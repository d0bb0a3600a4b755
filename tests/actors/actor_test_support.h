/*
 * Gives a test its own engine world with a fixed seed and clock, and keeps what that world reports
 * for later checks. The constructor turns on log capture and hooks the stage's post callback,
 * which fills events. Count reads that list, while Logged and ErrorCount read the captured log.
 */
#pragma once
// A headless world over the game's assets for the actor tests, with the stage stand-in recording
// every posted event.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/actors/actor_hub.h"

namespace actortest {

struct Posted {
    std::string name;
    int coin = 0;
    bool isGold = false;
};

struct ActorWorld {
    std::unique_ptr<engine::World> world;
    // Owned by world; valid only while that lives.
    game::hub::StageStandIn* stage = nullptr;
    std::vector<Posted> events;

    // roots empty: the source and generated assets.
    explicit ActorWorld(uint32_t seed = 7, std::vector<std::filesystem::path> roots = {}) {
        engine::WorldConfig cfg;
        cfg.assetRoots = std::move(roots);
        cfg.seed = seed;
        // Utility::Random reseeds from the clock at every draw, so the seed alone would not make
        // runs repeat.
        cfg.fixedClock = true;
        world = std::make_unique<engine::World>(cfg);
        world->log().SetCapture(true);
        world->log().SetStderrLevel(engine::LogLevel::None);
        stage = &world->Add(std::make_unique<game::hub::StageStandIn>());
        // The callback holds this, so an ActorWorld must stay at the address where it was built.
        stage->post = [this](const std::string& n, int c, bool g) {
            events.push_back({n, c, g});
            return true;
        };
    }
    engine::World& operator*() { return *world; }
    engine::World* operator->() { return world.get(); }

    int Count(const std::string& name) const {
        int n = 0;
        for (auto& e : events) n += e.name == name;
        return n;
    }
    // Matches any part of a message, at any log level, since the capture was last cleared.
    bool Logged(const std::string& text) const {
        for (auto& l : world->log().Captured())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }
    int ErrorCount() const {
        int n = 0;
        for (auto& l : world->log().Captured()) n += l.level == engine::LogLevel::Error;
        return n;
    }
};

}  // namespace actortest
