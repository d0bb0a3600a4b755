// Costs of the bowling actors per frame: the pin manager's search for moving pins and the pins'
// own fall watch over 4 sets of 10, and a whole rolling frame of the stage's actors.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "game/actors/ball.h"
#include "game/actors/pin.h"
#include "game/actors/pin_manager.h"

using namespace engine;

namespace {

// Four pin sets on a wide lane, the manager and a bowling ball, on real physics.
std::unique_ptr<World> MakeCourse() {
    WorldConfig cfg;
    cfg.fixedClock = true;
    auto w = std::make_unique<World>(cfg);
    w->log().SetStderrLevel(LogLevel::None);
    PhysicsSystem::Install(*w);
    Json objects = Json::array();
    objects.push_back(Json::parse(R"({"name": "Lane", "tag": "Lane", "transform": {"position": [0, -0.1, 20]},
      "components": [{"type": "BoxCollider", "size": [12, 0.2, 60]}]})"));
    for (int i = 0; i < 4; ++i)
        objects.push_back({{"template", "Prefab/Pin/PinSet"},
                           {"name", "Pins" + std::to_string(i)},
                           {"transform", {{"position", {-4.5f + 3.0f * i, 0, 12}}}}});
    objects.push_back(Json::parse(R"({"name": "PinManager", "components": [{"type": "PinManager"}]})"));
    objects.push_back(
        Json::parse(R"({"template": "Prefab/Ball/Bawling", "transform": {"position": [-4.5, 0.3, 0]}})"));
    w->LoadSceneFromJson(Json{{"objects", objects}}, "bench");
    w->RunFrames(10);
    return w;
}

// Every pin standing and at rest: the search walks all 40 spots.
void BM_SerchMovePins_4x10(benchmark::State& state) {
    auto w = MakeCourse();
    auto* pm = game::PinManager::Find(*w);
    for (auto _ : state) benchmark::DoNotOptimize(pm->SerchMovePins(false));
}
BENCHMARK(BM_SerchMovePins_4x10);

// One frame of the 40 pins' fall watch.
void BM_PinWatch_4x10(benchmark::State& state) {
    auto w = MakeCourse();
    auto pins = w->FindObjectsOfType<game::Pin>();
    for (auto _ : state)
        for (auto* p : pins) p->Update();
    state.counters["pins"] = double(pins.size());
}
BENCHMARK(BM_PinWatch_4x10);

// The actors' share of one frame while the ball rolls into a set: the ball's frame and physics
// step work, its end-of-shot test with the search, and the 40 pins' watch.
void BM_RollingFrameActors(benchmark::State& state) {
    auto w = MakeCourse();
    auto* ball = w->FindObjectOfType<game::Ball>();
    auto* pm = game::PinManager::Find(*w);
    auto pins = w->FindObjectsOfType<game::Pin>();
    ball->Shot({0, 0, ball->PowerRate()});
    w->RunFrames(40);  // rolling
    for (auto _ : state) {
        ball->FixedUpdate();
        ball->Update();
        benchmark::DoNotOptimize(pm->SerchMovePins(false));
        for (auto* p : pins) p->Update();
    }
}
BENCHMARK(BM_RollingFrameActors);

// A whole headless frame (physics included) with the ball rolling through a set.
void BM_RollingFrameWhole(benchmark::State& state) {
    auto w = MakeCourse();
    auto* ball = w->FindObjectOfType<game::Ball>();
    ball->Shot({0, 0, ball->PowerRate()});
    int frames = 0;
    for (auto _ : state) {
        w->Step(1.0f / 60);
        if (++frames == 240) {  // start the throw again so every frame is a rolling one
            state.PauseTiming();
            w = MakeCourse();
            ball = w->FindObjectOfType<game::Ball>();
            ball->Shot({0, 0, ball->PowerRate()});
            frames = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RollingFrameWhole);

}  // namespace

BENCHMARK_MAIN();
