// Engine core costs: scene loading, an idle frame, starting and resuming a sequence.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"

using namespace engine;

namespace {

// A component whose frame update is empty, so idle-frame timings show the engine's own cost per
// object. Its one field gives scene loading something to fill in.
class Idle final : public Behaviour {
public:
    float value = 0;
    void Update() override {}
    // Suspends once, so a start followed by one tick covers both halves.
    Task Once() {
        co_await NextFrame{};
        value += 1;
    }
    static void Reflect(TypeInfo<Idle>& t) { t.Field("value", &Idle::value); }
};

Json MakeScene(int objects, int componentsEach) {
    Json doc;
    doc["objects"] = Json::array();
    for (int i = 0; i < objects; ++i) {
        Json o;
        o["name"] = "Object" + std::to_string(i);
        // The yaw wraps at a full turn: object 725 sits at x = 725, turned 5 degrees.
        o["transform"] = {{"position", {i, 0, 0}}, {"rotation", {0, i % 360, 0}}};
        o["components"] = Json::array();
        for (int c = 0; c < componentsEach; ++c) o["components"].push_back({{"type", "Idle"}, {"value", c}});
        doc["objects"].push_back(o);
    }
    return doc;
}

WorldConfig Quiet() {
    WorldConfig c;
    return c;
}

void BM_LoadScene1000x3(benchmark::State& state) {
    // Built once outside the loop; the timing covers world construction, loading and teardown.
    Json doc = MakeScene(1000, 3);
    for (auto _ : state) {
        World w(Quiet());
        w.LoadSceneFromJson(doc, "bench");
        benchmark::DoNotOptimize(w.ObjectCount());
    }
}
BENCHMARK(BM_LoadScene1000x3)->Unit(benchmark::kMillisecond);

void BM_IdleFrame100(benchmark::State& state) {
    World w(Quiet());
    w.LoadSceneFromJson(MakeScene(100, 1), "bench");
    // Keeps first-frame work out of the measured frames.
    w.Step(1.0f / 60);
    for (auto _ : state) w.Step(1.0f / 60);
}
BENCHMARK(BM_IdleFrame100)->Unit(benchmark::kMicrosecond);

void BM_StartAndResumeSequence(benchmark::State& state) {
    World w(Quiet());
    Idle* idle = w.CreateGameObject("S").AddComponent<Idle>();
    // Declared after the world, so it is destroyed first, while the component still exists.
    SequenceRunner runner;
    SequenceTime t{1.0 / 60, 1.0 / 60};
    for (auto _ : state) {
        runner.Start(idle->Once(), {}, nullptr);
        runner.Tick(t, nullptr);
    }
}
BENCHMARK(BM_StartAndResumeSequence)->Unit(benchmark::kNanosecond);

}  // namespace

// MakeScene refers to this type by the string "Idle".
ENGINE_REGISTER_COMPONENT(Idle);
BENCHMARK_MAIN();
