// Tweens run by a real world's frame: loops, ping-pong, pause, time scale, callbacks by name.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/tween/tween_service.h"

namespace {

using engine::EaseType;
using engine::LoopType;
using engine::TweenParams;
using engine::TweenService;
using engine::Vector3;

// Receives tween callbacks by name.
class TweenProbe final : public engine::Behaviour {
  public:
    int starts = 0, completes = 0;
    // One entry for each OnValue call, in order, so its size also tells how many updates came.
    std::vector<float> values;
    void OnBegin() { ++starts; }
    void OnDone() { ++completes; }
    void OnValue(float v) { values.push_back(v); }
    // Tweens name their callbacks as strings, so the strings in TweenParams must match the ones
    // registered here exactly.
    static void Reflect(engine::TypeInfo<TweenProbe>& t) {
        t.Method("OnBegin", &TweenProbe::OnBegin);
        t.Method("OnDone", &TweenProbe::OnDone);
        t.Method("OnValue", &TweenProbe::OnValue);
    }
};

// Walks through steps like a multi-step bounce: each step's end starts the next one.
class StepWalker final : public engine::Behaviour {
  public:
    // Absolute positions, visited in order. Fill this before Begin, since Next reads the entry at
    // index without checking that it exists.
    std::vector<Vector3> targets;
    int index = 0;
    int callbacks = 0;
    void Begin() { Next(); }
    // The index moves on before Next reads it, and the check ends the chain after the last target.
    // Next runs inside the completion callback, so the service has to accept a new tween while it
    // is finishing another.
    void OnStepEnd() {
        ++callbacks;
        ++index;
        if (index < int(targets.size())) Next();
    }
    static void Reflect(engine::TypeInfo<StepWalker>& t) { t.Method("OnStepEnd", &StepWalker::OnStepEnd); }

  private:
    void Next() {
        TweenParams p;
        p.time = 0.5f;
        p.ease = EaseType::EaseOutBounce;
        p.onComplete = "OnStepEnd";
        TweenService::Of(world()).MoveTo(gameObject(), targets[size_t(index)], p);
    }
};

}  // namespace

ENGINE_REGISTER_COMPONENT(TweenProbe);
ENGINE_REGISTER_COMPONENT(StepWalker);

namespace {

// Four steps add up to exactly 1, so a one-second tween completes on its fourth frame. The frame
// counts in the tests below depend on this.
constexpr float kDt = 0.25f;  // exact in binary: the turnarounds land on whole frames

// Sets OnDone on every tween it describes, so a TweenProbe on the object counts completions. Some
// tests use it on objects with no probe, where a name without a receiver has to be harmless.
TweenParams Linear(float time, LoopType loop = LoopType::None) {
    TweenParams p;
    p.time = time;
    p.ease = EaseType::Linear;
    p.loop = loop;
    p.onComplete = "OnDone";
    return p;
}

// Both lists hold one entry per frame and must be equally long: the test loops over xs and uses
// the same index in completes, which holds running totals.
struct TurnCase {
    LoopType loop;
    std::vector<float> xs;  // x after each frame
    std::vector<int> completes;
};

TEST(Tween, LoopAndPingPongTurnAroundOnTheirEnds) {
    // A looping tween shows its end value for a frame before it restarts: x is 10 on the fourth
    // frame and 2.5 on the fifth, never 0. PingPong completes at each turn, so reaching 10 and
    // coming back to 0 count as two.
    const TurnCase cases[] = {
        {LoopType::None, {2.5f, 5, 7.5f, 10, 10, 10}, {0, 0, 0, 1, 1, 1}},
        {LoopType::Loop, {2.5f, 5, 7.5f, 10, 2.5f, 5, 7.5f, 10, 2.5f}, {0, 0, 0, 1, 1, 1, 1, 2, 2}},
        {LoopType::PingPong, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f}, {0, 0, 0, 1, 1, 1, 1, 2, 2}},
    };
    for (const auto& c : cases) {
        // A new world for each case keeps tweens and counts from carrying over.
        engine::World world;
        auto& go = world.CreateGameObject("Mover");
        auto* probe = go.AddComponent<TweenProbe>();
        TweenService::Of(world).MoveTo(go, {10, 0, 0}, Linear(1.0f, c.loop));
        for (size_t i = 0; i < c.xs.size(); ++i) {
            world.Step(kDt);
            EXPECT_FLOAT_EQ(go.transform().position().x, c.xs[i]) << "loop " << int(c.loop) << " frame " << i;
            EXPECT_EQ(probe->completes, c.completes[i]) << "loop " << int(c.loop) << " frame " << i;
        }
        // A finished tween is removed from the service, while a repeating one stays until it is
        // stopped.
        EXPECT_EQ(TweenService::Of(world).Count(go), c.loop == LoopType::None ? 0 : 1);
    }
}

TEST(Tween, PauseAndResumeHoldTheObjectWhereItIs) {
    engine::World world;
    auto& island = world.CreateGameObject("Island");
    auto& other = world.CreateGameObject("Other");
    auto& tweens = TweenService::Of(world);
    tweens.MoveTo(island, {4, 0, 0}, Linear(1.0f));
    tweens.RotateTo(island, {0, 90, 0}, Linear(1.0f));
    tweens.MoveTo(other, {0, 4, 0}, Linear(1.0f));
    world.Step(kDt);
    tweens.Pause(island);
    // Eight frames are two seconds, twice the tweens' length, so a clock that ran on during the
    // pause would show as a finished move.
    for (int i = 0; i < 8; ++i) world.Step(kDt);
    EXPECT_FLOAT_EQ(island.transform().position().x, 1.0f);
    EXPECT_NEAR(island.transform().eulerAngles().y, 22.5f, 1e-3f);
    EXPECT_FLOAT_EQ(other.transform().position().y, 4.0f);  // not paused: finished
    tweens.Resume(island);
    // Only the second frame the island's tweens have run, hence x = 4 * 0.5 = 2: they continue
    // from the quarter they had reached.
    world.Step(kDt);
    EXPECT_FLOAT_EQ(island.transform().position().x, 2.0f);
    world.RunFrames(2, kDt);
    EXPECT_FLOAT_EQ(island.transform().position().x, 4.0f);
    EXPECT_NEAR(island.transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(tweens.Count(), 0);
}

TEST(Tween, GameTimeStandsStillAtTimeScaleZeroWhileRealTimeFinishes) {
    engine::World world;
    auto& fader = world.CreateGameObject("Fader");
    auto* probe = fader.AddComponent<TweenProbe>();
    auto& mover = world.CreateGameObject("Mover");
    auto& tweens = TweenService::Of(world);
    TweenParams fade;
    fade.time = 1.0f;
    fade.realTime = true;
    fade.ease = EaseType::EaseOutExpo;
    fade.onUpdate = "OnValue";
    fade.onComplete = "OnDone";
    tweens.ValueTo(fader, 1.0f, 0.0f, fade);
    tweens.MoveTo(mover, {5, 0, 0}, Linear(1.0f));
    // Scaled time now stops, but each frame still passes kDt of real time, which the fade follows
    // because realTime is set.
    world.time().timeScale = 0;
    world.RunFrames(2, kDt);
    // Must be an ASSERT, since values[1] is read next.
    ASSERT_EQ(probe->values.size(), 2u);
    EXPECT_NEAR(probe->values[1], 1.0f - (1.0f - 1.0f / 32), 1e-6f);  // almost clear halfway
    world.RunFrames(2, kDt);
    EXPECT_EQ(probe->completes, 1);
    EXPECT_FLOAT_EQ(probe->values.back(), 1.0f / 1024);  // the last update uses p = 1: 1 - (1 - 2^-10)
    // Four frames, four updates: completion adds no extra one.
    EXPECT_EQ(probe->values.size(), 4u);
    EXPECT_FLOAT_EQ(mover.transform().position().x, 0.0f);
    world.time().timeScale = 1;
    // A full four frames are needed, which shows that the mover gained no time while the scale was
    // 0.
    world.RunFrames(4, kDt);
    EXPECT_FLOAT_EQ(mover.transform().position().x, 5.0f);
}

TEST(Tween, CompletionByNameComesOnceAtEachStepEnd) {
    engine::World world;
    auto& banner = world.CreateGameObject("Banner");
    auto* walker = banner.AddComponent<StepWalker>();
    walker->targets = {{0, 3, 0}, {0, 1, 0}, {0, 2, 0}};
    walker->Begin();
    std::vector<int> seen;
    // Each step takes two frames, so callbacks come on frames 2, 4 and 6. The other six frames
    // show that none comes afterwards.
    for (int i = 0; i < 12; ++i) {
        world.Step(kDt);
        seen.push_back(walker->callbacks);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3}));
    EXPECT_FLOAT_EQ(banner.transform().position().y, 2.0f);
    EXPECT_EQ(TweenService::Of(world).Count(), 0);
}

TEST(Tween, StartCallbackAfterTheDelayTakesTheStartValueThen) {
    engine::World world;
    auto& go = world.CreateGameObject("Late");
    auto* probe = go.AddComponent<TweenProbe>();
    TweenParams p = Linear(1.0f);
    p.delay = 0.5f;
    p.onStart = "OnBegin";
    TweenService::Of(world).MoveTo(go, {10, 0, 0}, p, /*axes x only*/ 1);
    world.Step(kDt);
    go.transform().SetPosition({2, 7, 0});  // moved during the delay: the tween starts from here
    // The delay of 0.5 runs out on this second frame. OnBegin fires and the start value is read,
    // but the object does not move until the next frame.
    world.Step(kDt);
    EXPECT_EQ(probe->starts, 1);
    EXPECT_EQ(go.transform().position(), Vector3(2, 7, 0));
    world.Step(kDt);
    // A quarter of the way from 2 to 10: 2 + 8 * 0.25 = 4. Starting from the x held before the
    // delay would give 2.5.
    EXPECT_FLOAT_EQ(go.transform().position().x, 4.0f);
    EXPECT_FLOAT_EQ(go.transform().position().y, 7.0f);  // not an animated axis
    // Three frames finish the move; the fourth shows that nothing fires twice.
    world.RunFrames(4, kDt);
    EXPECT_EQ(go.transform().position(), Vector3(10, 7, 0));
    EXPECT_EQ(probe->starts, 1);
    EXPECT_EQ(probe->completes, 1);
}

TEST(Tween, SeveralTweensOnOneObjectRunTogether) {
    engine::World world;
    auto& go = world.CreateGameObject("Pop");
    auto& tweens = TweenService::Of(world);
    tweens.ScaleTo(go, {2, 2, 1}, Linear(1.0f));
    // Half as long as the scale tween, so z is already 4 * 0.5 = 2 after one frame, when scale x
    // is 1 + 1 * 0.25 = 1.25.
    tweens.MoveTo(go, {0, 0, 4}, Linear(0.5f));
    TweenParams spin = Linear(1.0f, LoopType::Loop);
    spin.local = true;
    tweens.RotateAdd(go, {0, 360, 0}, spin);
    world.Step(kDt);
    EXPECT_FLOAT_EQ(go.transform().localScale().x, 1.25f);
    EXPECT_FLOAT_EQ(go.transform().position().z, 2.0f);
    EXPECT_NEAR(go.transform().localEulerAngles().y, 90.0f, 1e-3f);  // a full turn, not the short way
    world.Step(kDt);
    EXPECT_NEAR(go.transform().localEulerAngles().y, 180.0f, 1e-3f);
    EXPECT_EQ(tweens.Count(go), 2);  // the move ended
}

TEST(Tween, StopEverythingAndDestroyedObjectsEndSilently) {
    engine::World world;
    auto& a = world.CreateGameObject("A");
    auto& b = world.CreateGameObject("B");
    auto& listener = world.CreateGameObject("Listener");
    auto* probe = listener.AddComponent<TweenProbe>();
    auto& tweens = TweenService::Of(world);
    TweenParams p = Linear(0.5f, LoopType::PingPong);
    // Callbacks go to the listener instead of the moving object, so they can still be counted
    // after a is destroyed.
    p.callbackTarget = engine::Ref<engine::GameObject>(&listener);
    tweens.MoveTo(b, {1, 0, 0}, p);
    // Reuses p after b's tween was started from it. That tween must keep its 0.5, or its
    // completion on the second frame would come late.
    p.time = 0.75f;
    tweens.MoveTo(a, {1, 0, 0}, p);
    TweenParams named = Linear(0.5f);
    named.name = "lift";
    tweens.MoveTo(b, {0, 1, 0}, named);
    world.Step(kDt);
    // Ends only the tween with this name; b's ping-pong goes on.
    tweens.Stop(b, "lift");
    EXPECT_EQ(tweens.Count(b), 1);
    world.Destroy(a);  // gone at the end of this frame
    world.Step(kDt);
    EXPECT_EQ(probe->completes, 1);  // b's
    world.Step(kDt);                 // a's tween would have completed here: it must not call back
    EXPECT_EQ(probe->completes, 1);
    EXPECT_EQ(tweens.Count(), 1);
    // b is halfway back, at x = 0.5. StopAll must leave it there, neither snapping it to an end
    // nor calling OnDone.
    float bx = b.transform().position().x;
    tweens.StopAll();
    // Long enough for b's next turn, one frame away, to show up if its tween were still running.
    world.RunFrames(4, kDt);
    EXPECT_EQ(tweens.Count(), 0);
    EXPECT_EQ(probe->completes, 1);
    EXPECT_FLOAT_EQ(b.transform().position().x, bx);
}

}  // namespace
