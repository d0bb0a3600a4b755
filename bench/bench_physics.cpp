// Cost of the physics fixed step during a throw: a 6 kg ball rolled into a triangle of ten 1.5 kg
// pins standing on a static lane of triangle mesh, through real objects and components (the
// frame's fixed step, transform write-back and callbacks included).
//   BM_Throw/<sets>/<balls>/<cell>/<deck>: <sets> lanes with a pin set each, <balls> of them
//   thrown at once, the lane cut into squares of <cell> centimetres. <deck> 1: the pins are
//   compounds (base box, two cylinders, head sphere) on a box deck inside a trigger volume
//   that holds the whole set, as the game's pin decks are.
// Counters: step_median_us and step_p99_us over every step of every throw; the benchmark's own
// time is one whole 8-second throw (400 steps). BM_GamePins, further down, uses the game's own
// lane, deck and pin templates instead.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

using namespace engine;

namespace {

// A lane 1.2 m wide and 20 m long, cut into squares of `cell` metres (0.1: 4800 triangles).
std::shared_ptr<physics::MeshData> LaneMesh(float cell) {
    auto m = std::make_shared<physics::MeshData>();
    const int nx = int(1.2f / cell + 0.5f), nz = int(20 / cell + 0.5f);
    for (int z = 0; z <= nz; ++z)
        for (int x = 0; x <= nx; ++x) m->vertices.push_back({-0.6f + cell * float(x), 0, cell * float(z)});
    auto at = [&](int x, int z) { return uint32_t(z * (nx + 1) + x); };
    for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x) {
            // Clockwise seen from above (+y): front faces up.
            m->indices.insert(m->indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
            m->indices.insert(m->indices.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
        }
    return m;
}

struct Throw {
    std::unique_ptr<World> world;
    std::vector<Rigidbody*> balls;
};

// A pin of four solid parts and a trigger around its belly, 0.38 m tall.
void CompoundPin(GameObject& pin) {
    auto* base = pin.AddComponent<BoxCollider>();
    base->center = {0, 0.025f, 0};
    base->size = {0.025f, 0.05f, 0.025f};
    auto* belly = pin.AddComponent<CylinderCollider>();
    belly->center = {0, 0.125f, 0};
    belly->radius = 0.06f;
    belly->height = 0.15f;
    auto* neck = pin.AddComponent<CylinderCollider>();
    neck->center = {0, 0.25f, 0};
    neck->radius = 0.025f;
    neck->height = 0.1f;
    auto* head = pin.AddComponent<SphereCollider>();
    head->center = {0, 0.335f, 0};
    head->radius = 0.035f;
}

Throw Build(int sets, int thrown, float cell, bool deck) {
    Throw t;
    WorldConfig cfg;
    cfg.assetRoots = {"."};
    t.world = std::make_unique<World>(cfg);
    World& w = *t.world;
    w.log().SetStderrLevel(LogLevel::Error);
    PhysicsSystem::Install(w);
    auto lane = LaneMesh(cell);
    for (int s = 0; s < sets; ++s) {
        const float x0 = 3.0f * float(s);
        GameObject& laneGo = w.CreateGameObject("Lane" + std::to_string(s));
        laneGo.tag = "Lane";
        laneGo.transform().SetPosition({x0, 0, 0});
        laneGo.AddComponent<MeshCollider>()->SetMesh(lane);
        if (deck) {
            GameObject& deckGo = w.CreateGameObject("Deck" + std::to_string(s));
            deckGo.transform().SetPosition({x0, -0.25f, 16.5f});
            deckGo.AddComponent<BoxCollider>()->size = {1.6f, 0.5f, 2.4f};
            GameObject& volume = w.CreateGameObject("Volume" + std::to_string(s));
            volume.transform().SetPosition({x0, 0.5f, 16.5f});
            auto* box = volume.AddComponent<BoxCollider>();
            box->size = {1.6f, 1.0f, 1.6f};
            box->isTrigger = true;
        }
        // Rows of 1, 2, 3, 4 pins, 0.3 m apart, the head pin 16 m down the lane.
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i <= row; ++i) {
                GameObject& pin = w.CreateGameObject("Pin");
                pin.transform().SetPosition(
                    {x0 + 0.3f * (float(i) - 0.5f * float(row)), 0.0f, 16 + 0.26f * float(row)});
                auto* rb = pin.AddComponent<Rigidbody>();
                rb->mass = 1.5f;
                if (deck) {
                    rb->mass = 0.4f;
                    rb->angularDrag = 1.5f;
                    rb->sleepVelocity = 0.2f;
                    rb->sleepAngularVelocity = 0.8f;
                    CompoundPin(pin);
                } else {
                    auto* body = pin.AddComponent<CylinderCollider>();  // a flat base stands
                    body->center = {0, 0.19f, 0};
                    body->radius = 0.06f;
                    body->height = 0.38f;
                }
                auto* sense = pin.AddComponent<SphereCollider>();
                sense->center = {0, 0.19f, 0};
                sense->radius = 0.12f;
                sense->isTrigger = true;
            }
        if (s < thrown) {
            GameObject& ball = w.CreateGameObject("Ball");
            ball.tag = "Ball";
            ball.transform().SetPosition({x0 + 0.05f, 0.11f, 1.0f});
            auto* rb = ball.AddComponent<Rigidbody>();
            rb->mass = 6;
            rb->maxAngularVelocity = 100;
            ball.AddComponent<SphereCollider>()->radius = 0.11f;
            t.balls.push_back(rb);
        }
    }
    w.Step(0.02f);
    for (auto* b : t.balls) b->AddForce({0, 0, 6 * 8.0f}, ForceMode::Impulse);  // 8 m/s
    return t;
}

void BM_Throw(benchmark::State& state) {
    const int sets = int(state.range(0)), thrown = int(state.range(1));
    const float cell = float(state.range(2)) / 100.0f;
    const bool deck = state.range(3) != 0;
    std::vector<double> steps;
    long pinsDown = 0, throws = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Throw t = Build(sets, thrown, cell, deck);
        state.ResumeTiming();
        for (int i = 0; i < 400; ++i) {
            auto a = std::chrono::steady_clock::now();
            t.world->Step(0.02f);  // one frame of one fixed step
            auto b = std::chrono::steady_clock::now();
            steps.push_back(std::chrono::duration<double, std::micro>(b - a).count());
        }
        state.PauseTiming();
        for (auto* p : t.world->FindObjectsOfType<Rigidbody>())
            if (p->gameObject().name == "Pin" && p->transform().up().y < 0.7f) ++pinsDown;
        ++throws;
        t.world.reset();
        state.ResumeTiming();
    }
    std::sort(steps.begin(), steps.end());
    state.counters["step_median_us"] = steps[steps.size() / 2];
    state.counters["step_p99_us"] = steps[steps.size() * 99 / 100];
    state.counters["pins_down_per_throw"] = double(pinsDown) / double(std::max(1L, throws));
}

// ---- the game's own pins ----------------------------------------------------------------------
// The first course's lane, pin deck and pin set (the game's pin template, its scripts running),
// and a bowling ball rolled into the set at 8 m/s. Only the physics system's fixed step is timed
// (two subsystems around it read the clock), and only the steps with the ball among the pins:
// from the step it reaches the head pin for 1.2 s, while the pins fly and settle.
//   BM_GamePins/<offset>: the ball's line, centimetres right of the head pin.

struct Stopwatch final : Subsystem {
    std::chrono::steady_clock::time_point* mark;
    std::vector<double>* laps = nullptr;  // null: starts the watch
    bool* timing;
    void FixedStep(World&, float) override {
        const auto now = std::chrono::steady_clock::now();
        if (!laps)
            *mark = now;
        else if (*timing)
            laps->push_back(std::chrono::duration<double, std::micro>(now - *mark).count());
    }
};

void BM_GamePins(benchmark::State& state) {
    const float offset = float(state.range(0)) / 100.0f;
    std::vector<double> steps;
    long pinsDown = 0, throws = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WorldConfig cfg;
        cfg.fixedClock = true;
        auto w = std::make_unique<World>(cfg);
        w->log().SetStderrLevel(LogLevel::None);
        std::chrono::steady_clock::time_point mark;
        bool timing = false;
        Stopwatch start, stop;
        start.mark = stop.mark = &mark;
        start.timing = stop.timing = &timing;
        stop.laps = &steps;
        w->AddSubsystem(&start);
        PhysicsSystem::Install(*w);
        w->AddSubsystem(&stop);
        Json objects = Json::array();
        objects.push_back({{"template", "Prefab/Map/Lane"}, {"transform", {{"position", {0, 0, 12}}}}});
        objects.push_back({{"template", "Prefab/Map/IslandWood"},
                           {"transform", {{"position", {0, 0, 19.2}}, {"scale", {0.4, 1, 0.6}}}}});
        objects.push_back({{"template", "Prefab/Map/Water"},
                           {"transform", {{"position", {0, -0.4, 10}}, {"scale", {12, 1, 12}}}}});
        objects.push_back({{"template", "Prefab/Pin/PinSet"}, {"transform", {{"position", {0, 0, 18.9}}}}});
        objects.push_back(Json::parse(R"({"name": "PinManager", "components": [{"type": "PinManager"}]})"));
        objects.push_back(Json::parse(R"({"name": "Ball", "tag": "Ball", "layer": "Ball",
          "transform": {"position": [0, 0.108, 14]},
          "components": [{"type": "Rigidbody", "mass": 3.0, "drag": 0.35, "angularDrag": 0.05,
                          "maxAngularVelocity": 150, "collisionDetectionMode": 1,
                          "sleepVelocity": 1e-08, "sleepAngularVelocity": 1e-08},
                         {"type": "SphereCollider", "radius": 0.108, "material": "Prefab/Ball/BawlingPhysics"}]})"));
        objects.back()["transform"]["position"][0] = offset;
        w->LoadSceneFromJson(Json{{"objects", objects}}, "bench");
        w->RunFrames(30, 0.02f);  // the pins settle and go to sleep
        GameObject* ball = w->Find("Ball");
        auto* rb = ball->GetComponent<Rigidbody>();
        rb->SetVelocity(Vector3(0, 0, 8));
        state.ResumeTiming();
        int among = 0;
        for (int i = 0; i < 400 && among < 60; ++i) {
            timing = ball->transform().position().z > 18.9f - 0.25f;
            among += timing;
            w->Step(0.02f);  // one frame of one fixed step
        }
        state.PauseTiming();
        for (auto* p : w->FindObjectsOfType<Rigidbody>())
            if (p->gameObject().tag == "Pin" && p->transform().up().y < 0.7f) ++pinsDown;
        ++throws;
        w->RemoveSubsystem(&start);
        w->RemoveSubsystem(&stop);
        w.reset();
        state.ResumeTiming();
    }
    std::sort(steps.begin(), steps.end());
    if (steps.empty()) {
        state.SkipWithError("the ball never reached the pins");
        return;
    }
    state.counters["step_median_us"] = steps[steps.size() / 2];
    state.counters["step_p90_us"] = steps[steps.size() * 9 / 10];
    state.counters["pins_down_per_throw"] = double(pinsDown) / double(std::max(1L, throws));
}

}  // namespace

// Args: the ball's line in centimetres right of the head pin.
BENCHMARK(BM_GamePins)->Arg(6)->Arg(0)->Arg(-12)->Arg(20)->Unit(benchmark::kMillisecond);

// Args: pin sets, balls thrown, lane cell size in centimetres, compound pins on a deck.
BENCHMARK(BM_Throw)
    ->Args({1, 1, 50, 0})
    ->Args({2, 1, 50, 0})
    ->Args({4, 1, 50, 0})
    ->Args({2, 2, 50, 0})
    ->Args({4, 4, 50, 0})
    ->Args({1, 1, 10, 0})
    ->Args({4, 4, 10, 0})
    ->Args({1, 1, 50, 1})
    ->Args({4, 4, 50, 1})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
