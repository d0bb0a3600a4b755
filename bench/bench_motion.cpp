// Per-frame cost of the tweens and animators. Goals: 1000 running tweens < 0.2 ms a frame;
// 10 animators of 20 tracks each < 0.2 ms a frame.
#include <benchmark/benchmark.h>

#include "engine/anim/animation_service.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/tween/tween_service.h"

namespace {

void BM_Update1000Tweens(benchmark::State& state) {
    engine::World world;
    auto& tweens = engine::TweenService::Of(world);
    for (int i = 0; i < 1000; ++i) {
        auto& go = world.CreateGameObject(fmt::format("T{}", i));
        engine::TweenParams p;
        // Durations run from 0.5 s to 1.499 s, so the tweens don't all reach their ends in the
        // same frame.
        p.time = 0.5f + 0.001f * float(i);
        p.loop = i % 2 ? engine::LoopType::PingPong : engine::LoopType::Loop;
        // Wraps below Count, the end marker of the enum, so the cast stays within the listed
        // eases.
        p.ease = engine::EaseType(i % int(engine::EaseType::Count));
        // The kind is tied to the loop mode above: moves and scales have even indices and use
        // Loop, rotations and values have odd ones and use PingPong.
        switch (i % 4) {
            case 0:
                tweens.MoveTo(go, {float(i), 1, 2}, p);
                break;
            case 1:
                tweens.RotateTo(go, {0, 90, 0}, p);
                break;
            case 2:
                tweens.ScaleTo(go, {2, 2, 2}, p);
                break;
            default:
                tweens.ValueTo(go, 0, 1, p);
                break;
        }
    }
    // A zero-length pass, so that work done on a first advance falls outside the timing.
    tweens.Advance(0.0f, 0.0f);
    for (auto _ : state) tweens.Advance(1.0f / 60, 1.0f / 60);
    state.counters["tweens"] = double(tweens.Count());
}
// In this unit the 0.2 ms goal reads as 200.
BENCHMARK(BM_Update1000Tweens)->Unit(benchmark::kMicrosecond);

std::shared_ptr<engine::AnimatorController> TwentyTrackController(engine::Log& log) {
    engine::Json tracks = engine::Json::array();
    for (int i = 0; i < 20; ++i) {
        engine::Json keys = engine::Json::array();
        // Nine keys, 0.25 s apart, end at 2.0 s, exactly the clip length. Key 8 of track 3 is (80,
        // 15, 0).
        for (int k = 0; k <= 8; ++k) keys.push_back({0.25 * k, {10.0 * k, 5.0 * i, 0}});
        // Odd tracks move and even ones rotate, while every third is linear: track 0 is a linear
        // rotation, track 3 a linear position, so both channels get both interpolations.
        tracks.push_back({{"path", fmt::format("Bone{}", i)},
                          {i % 2 ? "position" : "rotation", keys},
                          {"interpolation", i % 3 ? "smooth" : "linear"}});
    }
    engine::Json clip = {
        {"length", 2.0},
        {"loop", true},
        {"tracks", tracks},
        {"curves",
         {{"Lift", engine::Json::array({engine::Json::array({0, 0}), engine::Json::array({2, 1})})}}}};
    // The single state finds its clip by name, so the two "Move" strings must match.
    engine::Json c = {{"states", {{{"name", "Move"}, {"clip", "Move"}}}}, {"clips", {{"Move", clip}}}};
    return engine::AnimatorController::FromJson(c, "bench", log, nullptr);
}

void BM_Evaluate10AnimatorsOf20Tracks(benchmark::State& state) {
    engine::World world;
    // Parsed once and shared by all ten animators.
    auto controller = TwentyTrackController(world.log());
    for (int a = 0; a < 10; ++a) {
        auto& root = world.CreateGameObject(fmt::format("Figure{}", a));
        // The names repeat the track paths, giving each figure a child for every track: 200 tracks
        // per pass.
        for (int i = 0; i < 20; ++i) world.CreateGameObject(fmt::format("Bone{}", i), &root.transform());
        root.AddComponent<engine::Animator>()->SetController(controller);
    }
    auto& service = engine::AnimationService::Of(world);
    // Advances the service directly, leaving the rest of a world step out of the timing.
    for (auto _ : state) service.Advance(1.0f / 60);
    state.counters["animators"] = double(service.Count());
}
BENCHMARK(BM_Evaluate10AnimatorsOf20Tracks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
