// Cost of loading a course of many collider bodies: one scene document of <count> objects, each
// a box collider (static, as island pieces are) or a kinematic rigid body with a box collider
// (as moving pieces are), loaded into a world with physics. Loading must grow with the number
// of bodies, not faster: 4,000 should cost about twice 2,000.
//   BM_LoadColliderBodies/<count>/<kinematic>
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

using namespace engine;

namespace {

Json Course(int count, bool kinematic) {
    Json objects = Json::array();
    for (int i = 0; i < count; ++i) {
        Json o;
        o["name"] = "Piece" + std::to_string(i);
        // A 64-wide grid of 1 m pieces, 1.5 m apart: nothing touches.
        o["transform"] = {{"position", {1.5f * float(i % 64), 0.0f, 1.5f * float(i / 64)}}};
        o["components"] = Json::array();
        if (kinematic) o["components"].push_back({{"type", "Rigidbody"}, {"isKinematic", true}});
        o["components"].push_back({{"type", "BoxCollider"}, {"size", {1, 1, 1}}});
        objects.push_back(o);
    }
    return Json{{"objects", objects}};
}

void BM_LoadColliderBodies(benchmark::State& state) {
    const int count = int(state.range(0));
    const Json doc = Course(count, state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<World>();
        w->log().SetStderrLevel(LogLevel::Error);
        PhysicsSystem::Install(*w);
        state.ResumeTiming();
        w->LoadSceneFromJson(doc, "bench");
        w->Step(0.02f);  // the first fixed step takes the bodies in
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["bodies"] = count;
}

}  // namespace

// Args: pieces, kinematic rigid bodies (1) or static colliders (0).
BENCHMARK(BM_LoadColliderBodies)
    ->Args({250, 1})
    ->Args({500, 1})
    ->Args({1000, 1})
    ->Args({2000, 1})
    ->Args({4000, 1})
    ->Args({2000, 0})
    ->Args({4000, 0})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
