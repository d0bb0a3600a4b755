// UI animations through real frames: multi-step falls and their callbacks, scaled targets, the
// window slide's in/out callbacks, scale pops, alpha fades, the blinking sprite, self-removing
// effects and touch particles.
#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/gui/sprite.h"
#include "engine/render/particle_system.h"
#include "game/ui/app_info.h"
#include "game/ui/fall_bouncing_animation.h"
#include "game/ui/scale_bouncing_animation.h"
#include "game/ui/sprite_alpha_bouncing_animation.h"
#include "game/ui/sprite_alpha_set.h"
#include "game/ui/touch_particle.h"
#include "game/ui/window_animation.h"
#include "ui_support.h"

using namespace game;
using engine::Vector2;
using engine::Vector3;

namespace uianimtest {

// Counts the callbacks it is sent by name.
class CallbackCounter final : public engine::Behaviour {
  public:
    int steps = 0, ins = 0, outs = 0, done = 0;
    std::vector<Vector3> positionsAtStep;
    void Step() {
        ++steps;
        if (auto* go = world().Find("Faller")) positionsAtStep.push_back(go->transform().position());
    }
    void In() { ++ins; }
    void Out() { ++outs; }
    void Done() { ++done; }
    static void Reflect(engine::TypeInfo<CallbackCounter>& t) {
        t.Method("Step", &CallbackCounter::Step);
        t.Method("In", &CallbackCounter::In);
        t.Method("Out", &CallbackCounter::Out);
        t.Method("Done", &CallbackCounter::Done);
    }
};

}  // namespace uianimtest

using uianimtest::CallbackCounter;
ENGINE_REGISTER_COMPONENT(CallbackCounter);

namespace {

const char* kCounter = R"({"name": "Counter", "components": [{"type": "CallbackCounter"}]})";

const char* kFaller = R"({"name": "Faller", "transform": {"position": [0, 300, 5]},
    "components": [{"type": "FallBouncingAnimation", "targetPositions": [[0, 0], [0, 40], [10, 0]],
      "moveTimes": [0.3, 0.1, 0.1], "easeType": "linear", "targetObject": "Counter", "methodName": "Step"}]})";

void RunSeconds(uitest::UiWorld& u, float s) {
    u.w->RunFrames(int(s / uitest::kDt + 0.5f));
}

}  // namespace

// Three steps with no looping call back three times, once after each step, then stop.
TEST(UiAnimation, AThreeStepFallCallsBackAfterEachStep) {
    uitest::UiWorld u;
    ASSERT_TRUE(u.Load(std::string(kCounter) + "," + kFaller));
    u.w->Step(uitest::kDt);
    auto& fall = u.Get<FallBouncingAnimation>("Faller");
    auto& counter = u.Get<CallbackCounter>("Counter");
    fall.StartAnimation(Vector2(1, 1));
    RunSeconds(u, 0.2f);
    EXPECT_EQ(counter.steps, 0);
    RunSeconds(u, 0.15f);
    EXPECT_EQ(counter.steps, 1);
    RunSeconds(u, 1.0f);
    EXPECT_EQ(counter.steps, 3);
    ASSERT_EQ(counter.positionsAtStep.size(), 3u);
    EXPECT_EQ(counter.positionsAtStep[0], Vector3(0, 0, 5));
    EXPECT_EQ(counter.positionsAtStep[1], Vector3(0, 40, 5));
    EXPECT_EQ(counter.positionsAtStep[2], Vector3(10, 0, 5)) << "z stays";
    EXPECT_EQ(fall.AnimCount(), 3);
    EXPECT_FALSE(fall.IsMoving());
    RunSeconds(u, 1.0f);
    EXPECT_EQ(counter.steps, 3);
}

// StartAnimation((2, 2)) moves to twice each target; a loop type keeps repeating one step.
TEST(UiAnimation, ScaledAndLoopingFalls) {
    uitest::UiWorld u;
    ASSERT_TRUE(u.Load(std::string(kCounter) + "," + kFaller));
    u.w->Step(uitest::kDt);
    auto& fall = u.Get<FallBouncingAnimation>("Faller");
    auto& counter = u.Get<CallbackCounter>("Counter");
    fall.StartAnimation(Vector2(2, 2));
    RunSeconds(u, 1.0f);
    ASSERT_EQ(counter.positionsAtStep.size(), 3u);
    EXPECT_EQ(counter.positionsAtStep[1], Vector3(0, 80, 5));
    EXPECT_EQ(counter.positionsAtStep[2], Vector3(20, 0, 5));

    counter.steps = 0;
    u.Obj("Faller").transform().SetPosition({0, 300, 5});
    fall.StartAnimation(engine::LoopType::Loop, Vector2(1, 1));
    RunSeconds(u, 1.0f);
    EXPECT_GE(counter.steps, 3) << "a callback at every loop end";
    EXPECT_EQ(fall.AnimCount(), 0) << "the step does not advance";
    EXPECT_TRUE(fall.IsMoving());
}

// Over a paused game (time scale 0) a fall on game time stands still; one on real time lands.
TEST(UiAnimation, ARealTimeFallRunsWhileTheGameIsPaused) {
    for (bool realTime : {false, true}) {
        SCOPED_TRACE(realTime);
        uitest::UiWorld u;
        ASSERT_TRUE(u.Load(std::string(kCounter) + "," + kFaller));
        u.w->Step(uitest::kDt);
        auto& fall = u.Get<FallBouncingAnimation>("Faller");
        fall.realTime = realTime;
        u.w->time().timeScale = 0;
        fall.StartAnimation(Vector2(1, 1));
        RunSeconds(u, 1.0f);
        EXPECT_EQ(u.Get<CallbackCounter>("Counter").steps, realTime ? 3 : 0);
        EXPECT_EQ(u.Obj("Faller").transform().position(), realTime ? Vector3(10, 0, 5) : Vector3(0, 300, 5));
    }
}

namespace {

const char* kWindow = R"({"name": "Window", "transform": {"position": [0, 100, 0]},
    "components": [{"type": "AutoScaleSprite"},
      {"type": "WindowAnimation", "inWindowAnimation": "Window", "outWindowAnimation": "Window",
       "targetObject": "Counter", "inMethodName": "In", "outMethodName": "Out"},
      {"type": "FallBouncingAnimation", "targetPositions": [[0, 0]],
        "moveTimes": [0.5], "easeType": "linear", "targetObject": "Window", "methodName": "OnInAnimationCompleted"},
      {"type": "FallBouncingAnimation", "targetPositions": [[0, -600]],
        "moveTimes": [0.2], "easeType": "linear", "targetObject": "Window", "methodName": "OnOutAnimationCompleted"}]})";

}  // namespace

// The window slides with its resolution scale; starting the slide-out during the slide-in calls
// only the out method, and the late end of the slide-in calls nothing.
TEST(UiAnimation, TheWindowCallsOnlyTheSlideInProgress) {
    uitest::UiWorld u(1080, 1920);
    ASSERT_TRUE(u.Load(std::string(kCounter) + "," + kWindow));
    u.w->Step(uitest::kDt);
    auto& win = u.Get<WindowAnimation>("Window");
    auto& counter = u.Get<CallbackCounter>("Counter");
    const Vector2 s = AppInfo::Instance(*u.w)->ResolutionScale();
    EXPECT_EQ(win.AutoScale(), s);

    win.StartInAnimation();
    RunSeconds(u, 0.7f);
    EXPECT_EQ(counter.ins, 1);
    EXPECT_EQ(counter.outs, 0);
    EXPECT_EQ(u.Obj("Window").transform().position(), Vector3(0, 0, 0)) << "the window itself slid";

    win.StartInAnimation();  // back to the start position, sliding again
    EXPECT_NEAR(u.Obj("Window").transform().localPosition().y, 100 * s.y, 1e-3);
    RunSeconds(u, 0.1f);
    win.StartOutAnimation();
    RunSeconds(u, 0.3f);
    EXPECT_EQ(counter.outs, 1);
    RunSeconds(u, 0.5f);
    EXPECT_EQ(counter.ins, 1) << "the slide-in ended after the slide-out began";
    EXPECT_EQ(counter.outs, 1);
    EXPECT_NEAR(u.Obj("Window").transform().position().y, -600 * s.y, 1e-2) << "out by the window's scale";
}

// Scale pops and alpha fades end on their values and call back; the fade keeps the colour.
TEST(UiAnimation, ScalePopAndAlphaFade) {
    uitest::UiWorld u;
    ASSERT_TRUE(u.Load(std::string(kCounter) + R"(,
        {"name": "Go", "transform": {"scale": [0.2, 0.2, 1]},
         "components": [{"type": "Sprite", "spriteName": "frame_star_on", "color": [1, 0.5, 0.25, 1]},
           {"type": "ScaleBouncingAnimation", "lastScale": [1.5, 2], "scalingTime": 0.25,
            "easeType": "easeOutBack", "targetObject": "Counter", "methodName": "Done"},
           {"type": "SpriteAlphaBouncingAnimation", "sprite": "Go", "lastAlpha": 0, "scalingTime": 0.5,
            "targetObject": "Counter", "methodName": "Done"}]})"));
    u.w->Step(uitest::kDt);
    u.Get<ScaleBouncingAnimation>("Go").StartAnimation();
    u.Get<SpriteAlphaBouncingAnimation>("Go").StartAnimation();
    RunSeconds(u, 0.25f);
    auto& sprite = u.Get<engine::Sprite>("Go");
    EXPECT_NEAR(sprite.color.a, 0.5f, 0.05f) << "linear by default";
    RunSeconds(u, 0.3f);
    EXPECT_EQ(u.Obj("Go").transform().localScale(), Vector3(1.5f, 2, 1));
    EXPECT_FLOAT_EQ(sprite.color.a, 0);
    EXPECT_EQ(sprite.color.g, 0.5f);
    EXPECT_EQ(u.Get<CallbackCounter>("Counter").done, 2);
}

// AlphaRate 2 reaches full opacity after 0.5 s of game time and is clear again at 1 s; pause
// holds it.
TEST(UiAnimation, TheBlinkingSpriteFollowsGameTime) {
    EXPECT_FLOAT_EQ(SpriteAlphaSet::Triangle(0.25), 0.25f);
    EXPECT_FLOAT_EQ(SpriteAlphaSet::Triangle(1.0), 1.0f);
    EXPECT_FLOAT_EQ(SpriteAlphaSet::Triangle(1.5), 0.5f);
    EXPECT_FLOAT_EQ(SpriteAlphaSet::Triangle(2.0), 0.0f);
    uitest::UiWorld u;
    ASSERT_TRUE(u.Load(R"({"name": "Blink", "components": [{"type": "Sprite", "spriteName": "frame_star_on"},
        {"type": "SpriteAlphaSet", "AlphaRate": 2}]})"));
    auto& sprite = u.Get<engine::Sprite>("Blink");
    u.w->RunFrames(30);
    EXPECT_NEAR(u.w->time().time, 0.5, 1e-3);
    EXPECT_NEAR(sprite.color.a, 1.0f, 1e-3);
    u.w->RunFrames(30);
    EXPECT_NEAR(sprite.color.a, 0.0f, 1e-3);
    u.w->time().timeScale = 0;
    u.w->RunFrames(15);
    EXPECT_NEAR(sprite.color.a, 0.0f, 1e-3);
}

// An effect whose animation is not playing removes itself on its first frame; one that plays
// stays until it ends.
TEST(UiAnimation, SimpleEffectsRemoveThemselves) {
    uitest::UiWorld u;
    ASSERT_TRUE(u.Load(R"({"name": "Idle", "components": [{"type": "SimpleEffect"}]},
        {"name": "Sparks", "components": [{"type": "ParticleSystem", "duration": 0.3, "looping": false,
           "startLifetime": 0.2}, {"type": "SimpleEffect"}]})"));
    u.w->Step(uitest::kDt);
    EXPECT_EQ(u.w->Find("Idle"), nullptr);
    EXPECT_NE(u.w->Find("Sparks"), nullptr);
    u.w->RunFrames(60);
    EXPECT_EQ(u.w->Find("Sparks"), nullptr);
}

// A touch particle goes to the screen pixel relative to the centre, on the "ForeGround" layer.
TEST(UiAnimation, TouchParticleSitsUnderTheTouch) {
    uitest::UiWorld u(1080, 1920);
    ASSERT_TRUE(u.Load(R"({"name": "Touch", "components": [{"type": "ParticleSystem"}, {"type": "TouchParticle"}]})"));
    u.w->Step(uitest::kDt);
    auto& tp = u.Get<TouchParticle>("Touch");
    tp.SetPosition({540, 960});
    EXPECT_EQ(u.Obj("Touch").transform().position(), Vector3(0, 0, 0));
    tp.SetPosition({100, 1900});
    EXPECT_EQ(u.Obj("Touch").transform().position(), Vector3(-440, 940, 0));
    EXPECT_EQ(u.Get<engine::ParticleSystem>("Touch").sortingLayer, 2);
}
