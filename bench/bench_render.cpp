// Renderer costs on Mesa's software rasteriser (llvmpipe) at 540 × 960, vsync off:
//   BM_Draw200Meshes      200 mesh renderers, 5000 triangles, lit, one camera, sky and fog.
//                         fps = whole frames (world step, draws, GL finished); render_cpu_ms =
//                         the render step alone (our collect, sort and issue, plus Mesa's
//                         per-draw work on this thread).
//   BM_EmptyFrame         the same window with one camera and nothing to draw: the floor.
//   BM_StartupToFirstFrame  window + GL context + device + empty scene + first presented frame.
//   BM_HeadlessFrame200Meshes  the 200 pins stepped headless: the game's device (0) against a
//                         null device that takes every draw (1).
//   BM_FirstSpriteLookup  a new world's first sprite by name (atlas index and frames only).
// Uses the display when there is one, else SDL's offscreen driver. Peak RSS is reported too.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>

#include "engine/core/world.h"
#include "engine/gui/gui_system.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_render_device.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_generators.h"
#include "engine/render/null_render_device.h"
#include "engine/render/render_system.h"

using namespace engine;

namespace {

// Around the render step: one subsystem just before the render system, one just after.
struct StopWatch final : Subsystem {
    StopWatch(std::chrono::steady_clock::time_point* s, double* t, bool first)
        : start(s), total(t), isStart(first) {}
    std::chrono::steady_clock::time_point* start;
    double* total;
    bool isStart;
    void Render(World&) override {
        auto now = std::chrono::steady_clock::now();
        if (isStart)
            *start = now;
        else
            *total += std::chrono::duration<double>(now - *start).count();
    }
};

double PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

struct GlSetup {
    std::unique_ptr<Window> window;
    std::unique_ptr<World> world;
    RenderSystem* rs = nullptr;
    bool Make(int w, int h) {
        WindowOptions o;
        o.width = w;
        o.height = h;
        o.vsync = false;
        o.resizable = false;
        o.offscreen = !std::getenv("DISPLAY");
        std::string error;
        window = Window::Create(o, error);
        if (!window) return false;
        auto device = std::shared_ptr<GlRenderDevice>(GlRenderDevice::Create(false, error));
        if (!device) return false;
        world = std::make_unique<World>();
        int dw, dh;
        window->DrawableSize(dw, dh);
        world->platform().screenWidth = dw;
        world->platform().screenHeight = dh;
        rs = &world->Add(std::make_unique<RenderSystem>(*world, device));
        world->AddSubsystem(rs);
        return true;
    }
    void Finish() {
        std::vector<uint8_t> px;
        rs->device()->ReadPixels(0, 0, 0, 1, 1, px);  // waits for the rasteriser
    }
    ~GlSetup() {
        if (rs) rs->ReleaseDevice();
        world.reset();
        window.reset();
    }
};

// 200 pins on a ground plane, one lit camera with fog.
void Build200Meshes(World& w) {
    GameObject& cam = w.CreateGameObject("Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 12, -22});
    cam.transform().SetRotation(quat::Euler(30, 0, 0));
    cam.AddComponent<Camera>();
    w.CreateGameObject("Sun").AddComponent<Light>()->transform().SetRotation(quat::Euler(50, -30, 0));
    auto* settings = w.CreateGameObject("Settings").AddComponent<RenderSettings>();
    settings->fog = true;
    auto mesh = std::make_shared<Mesh>(meshgen::Cylinder(0.4f, 1.0f, 6));  // 24 triangles
    auto ground = std::make_shared<Mesh>(meshgen::Plane(40, 40, 10, 10));  // 200 triangles
    std::vector<std::shared_ptr<Material>> mats;
    for (int i = 0; i < 8; ++i) {
        auto m = std::make_shared<Material>();
        m->color = Color(0.3f + 0.08f * float(i), 0.5f, 0.9f - 0.08f * float(i), 1);
        mats.push_back(m);
    }
    GameObject& g = w.CreateGameObject("Ground");
    g.AddComponent<MeshFilter>()->mesh = ground;
    g.AddComponent<MeshRenderer>()->materials = {mats[0]};
    for (int i = 0; i < 200; ++i) {
        GameObject& go = w.CreateGameObject("Pin");
        go.transform().SetPosition({float(i % 20) * 1.6f - 15, 0.5f, float(i / 20) * 1.6f - 4});
        go.AddComponent<MeshFilter>()->mesh = mesh;
        go.AddComponent<MeshRenderer>()->materials = {mats[size_t(i) % mats.size()]};
    }
}

void BM_Draw200Meshes(benchmark::State& state) {
    GlSetup gl;
    if (!gl.Make(540, 960)) {
        state.SkipWithError("no GL context");
        return;
    }
    World& w = *gl.world;
    Build200Meshes(w);
    for (int i = 0; i < 10; ++i) {  // warm up: uploads, shader caches
        w.Step(1.0f / 60);
        gl.window->Swap();
    }
    gl.Finish();
    double renderSeconds = 0;
    std::chrono::steady_clock::time_point t0;
    StopWatch before(&t0, &renderSeconds, true), after(&t0, &renderSeconds, false);
    w.RemoveSubsystem(gl.rs);
    w.AddSubsystem(&before);
    w.AddSubsystem(gl.rs);
    w.AddSubsystem(&after);
    int64_t frames = 0;
    for (auto _ : state) {
        w.Step(1.0f / 60);
        gl.window->Swap();
        gl.Finish();
        ++frames;
    }
    w.RemoveSubsystem(&before);
    w.RemoveSubsystem(&after);
    state.counters["triangles"] = double(gl.rs->LastFrameStats().triangles);
    state.counters["draw_calls"] = double(gl.rs->LastFrameStats().drawCalls);
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["render_cpu_ms"] = renderSeconds * 1000.0 / double(std::max<int64_t>(frames, 1));
    state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_Draw200Meshes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The floor the rasteriser sets: clear, sky, present, nothing else.
void BM_EmptyFrame(benchmark::State& state) {
    GlSetup gl;
    if (!gl.Make(540, 960)) {
        state.SkipWithError("no GL context");
        return;
    }
    GameObject& cam = gl.world->CreateGameObject("Camera");
    cam.tag = "MainCamera";
    cam.AddComponent<Camera>();
    for (auto _ : state) {
        gl.world->Step(1.0f / 60);
        gl.window->Swap();
        gl.Finish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        {
            GlSetup gl;
            if (!gl.Make(540, 960)) {
                state.SkipWithError("no GL context");
                return;
            }
            GameObject& cam = gl.world->CreateGameObject("Camera");
            cam.tag = "MainCamera";
            cam.AddComponent<Camera>();
            gl.world->Step(1.0f / 60);
            gl.window->Swap();
            gl.Finish();
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The same 200 pins without a window: arg 0 is the headless game's device (takes no draws),
// arg 1 a null device that counts every draw. us per world step, render step included.
void BM_HeadlessFrame200Meshes(benchmark::State& state) {
    World w;
    w.log().SetStderrLevel(LogLevel::Warning);
    std::shared_ptr<RenderDevice> device;
    if (state.range(0)) device = std::make_shared<NullRenderDevice>(true);
    auto& rs = w.Add(std::make_unique<RenderSystem>(w, device));
    w.AddSubsystem(&rs);
    w.platform().screenWidth = 540;
    w.platform().screenHeight = 960;
    Build200Meshes(w);
    for (int i = 0; i < 10; ++i) w.Step(1.0f / 60);
    for (auto _ : state) w.Step(1.0f / 60);
    state.counters["draw_calls"] = double(rs.LastFrameStats().drawCalls);
}
BENCHMARK(BM_HeadlessFrame200Meshes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A fresh world's first sprite lookup: reads the atlas index and frames, decodes no picture.
void BM_FirstSpriteLookup(benchmark::State& state) {
    for (auto _ : state) {
        World w;
        benchmark::DoNotOptimize(GuiSystem::Of(w).FindSprite("icon_coin"));
    }
    state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_FirstSpriteLookup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
