#pragma once
// Shared by the physics scene tests: a world over a temporary asset folder with physics
// installed, and a behaviour that writes every contact callback it receives to a journal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_system.h"
#include "support/temp_assets.h"

namespace phystest {

struct Journal : engine::Service {
    std::vector<std::string> lines;
    int Count(const std::string& s) const {
        int n = 0;
        for (auto& l : lines) n += l == s;
        return n;
    }
};

// "<object>.<Hook>:<other object>" for every callback.
class ContactLog final : public engine::Behaviour {
  public:
    std::vector<engine::Collision> enters;
    void OnTriggerEnter(engine::Collider& o) override { Add("TriggerEnter", o); }
    void OnTriggerStay(engine::Collider& o) override { Add("TriggerStay", o); }
    void OnTriggerExit(engine::Collider& o) override { Add("TriggerExit", o); }
    void OnCollisionEnter(const engine::Collision& c) override {
        Add("CollisionEnter", *c.collider);
        enters.push_back(c);
    }
    void OnCollisionExit(const engine::Collision& c) override { Add("CollisionExit", *c.collider); }
    static void Reflect(engine::TypeInfo<ContactLog>&) {}

  private:
    void Add(const char* hook, engine::Collider& other) {
        world().Get<Journal>()->lines.push_back(gameObject().name + "." + hook + ":" +
                                                other.gameObject().name);
    }
};

using TempAssets = testsupport::TempAssets;

inline std::unique_ptr<engine::World> MakeWorld(const TempAssets& assets) {
    engine::WorldConfig cfg;
    cfg.assetRoots = {assets.dir()};
    auto w = std::make_unique<engine::World>(cfg);
    w->log().SetCapture(true);
    w->log().SetStderrLevel(engine::LogLevel::None);
    w->Add(std::make_unique<Journal>());
    engine::PhysicsSystem::Install(*w);
    return w;
}

inline Journal& J(engine::World& w) {
    return *w.Get<Journal>();
}

// 50 fixed steps a second: frames of exactly one step keep the tests' arithmetic simple.
inline void Steps(engine::World& w, int n) {
    for (int i = 0; i < n; ++i) w.Step(0.02f);
}

}  // namespace phystest
