// The screen fader: the ease-out curve, real time, callbacks by name, FadeEnd, one instance.
#include "game/ui/fade.h"
#include "game/ui/render_texture_fade.h"
#include "gamecore_support.h"

using namespace game;

namespace fadetest {

// Counts the calls it gets from a fader, which finds the two methods by the names registered in
// Reflect.
class FadeTarget final : public engine::Behaviour {
  public:
    int fadeIns = 0, fadeOuts = 0;
    void CompleteFadeIn() { ++fadeIns; }
    void CompleteFadeOut() { ++fadeOuts; }
    static void Reflect(engine::TypeInfo<FadeTarget>& t) {
        t.Method("CompleteFadeIn", &FadeTarget::CompleteFadeIn);
        t.Method("CompleteFadeOut", &FadeTarget::CompleteFadeOut);
    }
};

}  // namespace fadetest

using fadetest::FadeTarget;
ENGINE_REGISTER_COMPONENT(FadeTarget);

namespace {

// RunFrames is counted in the same sixtieths below: 30 frames are half a second.
constexpr float kFrame = 1.0f / 60.0f;

// Starts a test one frame into the world's life, with the filter still covering the screen and the
// log empty, so that a message found later comes from the fade under test.
struct FadeWorld {
    gctest::Scratch scratch;
    std::unique_ptr<engine::World> w = gctest::MakeWorld(scratch);
    Fade* fade = nullptr;
    FadeTarget* target = nullptr;
    FadeWorld() {
        EXPECT_TRUE(
            gctest::LoadSystemScene(*w, R"({"name": "Target", "components": [{"type": "FadeTarget"}]})"));
        fade = Fade::Instance(*w);
        target = w->Find("Target")->GetComponent<FadeTarget>();
        w->Step(kFrame);
        w->log().ClearCaptured();
    }
};

TEST(Fader, AOneSecondFadeInIsAlmostClearHalfWay) {
    FadeWorld f;
    ASSERT_TRUE(f.fade->FilterVisible()) << "the system starts covered";
    f.fade->FadeIn(1.0f, &f.target->gameObject(), "CompleteFadeIn");
    f.w->RunFrames(30);
    // Half way the curve has covered 1 - 2^(-10 * 0.5) = 0.96875 of the way from 1 to 0, which
    // leaves 0.03125.
    EXPECT_NEAR(f.fade->FilterAlpha(), 1.0f - (1.0f - std::pow(2.0f, -5.0f)), 1e-4);  // 0.03125
    EXPECT_TRUE(f.fade->FilterVisible());
    EXPECT_EQ(f.target->fadeIns, 0);
    f.w->RunFrames(31);  // a frame of slack for the sum of float frame times
    EXPECT_EQ(f.target->fadeIns, 1);
    EXPECT_FALSE(f.fade->FilterVisible());
    EXPECT_TRUE(f.w->log().Contains("CompleteFadeIn"));
    f.w->RunFrames(30);
    EXPECT_EQ(f.target->fadeIns, 1) << "called once";
}

TEST(Fader, EaseOutCurveAtSomePoints) {
    // The curve is from + (to - from) * (1 - 2^(-10p)). For 2 to 4 at p = 0.2 that is 2 + 2 * (1 -
    // 0.25) = 3.5. At p = 1 it stops 1/1024 short of the end.
    struct Case {
        float from, to, p, expect;
    } cases[] = {{0, 1, 0, 0},
                 {0, 1, 0.5f, 0.96875f},
                 {0, 1, 1, 1 - 1 / 1024.0f},
                 {1, 0, 0.1f, 0.5f},
                 {2, 4, 0.2f, 3.5f}};
    for (const auto& c : cases) EXPECT_NEAR(EaseOutExpo(c.from, c.to, c.p), c.expect, 1e-5) << c.p;
}

TEST(Fader, AFadeOutWhilePausedCompletesInItsTime) {
    FadeWorld f;
    // Uncovers the screen first; otherwise the filter would be visible anyway and the check after
    // FadeOut would prove nothing.
    f.fade->FadeEnd();
    f.w->time().timeScale = 0;
    f.fade->FadeOut(0.5f, &f.target->gameObject(), "CompleteFadeOut");
    EXPECT_TRUE(f.fade->FilterVisible()) << "switched on at once";
    EXPECT_FLOAT_EQ(f.fade->FilterAlpha(), 0.0f);
    // 29 frames are 0.483 s, just short of the half second; two more make 0.517 s.
    f.w->RunFrames(29);
    EXPECT_EQ(f.target->fadeOuts, 0);
    f.w->RunFrames(2);
    EXPECT_EQ(f.target->fadeOuts, 1);
    EXPECT_TRUE(f.fade->FilterVisible()) << "covered after a fade-out";
    EXPECT_GT(f.fade->FilterAlpha(), 0.99f);
    // The one frame comes from the fixture's own Step, before timeScale was set to 0.
    EXPECT_NEAR(f.w->time().time, 1.0 / 60.0, 1e-6) << "game time stood still";
}

TEST(Fader, AnEmptyMethodNameCompletesWithoutACall) {
    FadeWorld f;
    f.fade->FadeIn(1.0f, &f.target->gameObject(), "");
    f.w->RunFrames(61);
    EXPECT_EQ(f.target->fadeIns + f.target->fadeOuts, 0);
    // The message is the fader's own and does not depend on a method being called.
    EXPECT_TRUE(f.w->log().Contains("CompleteFadeIn"));
    EXPECT_EQ(f.w->log().ErrorCount(), 0);
}

TEST(Fader, FadeEndDuringAFadeOutClearsAtOnceAndNoCallbackFollows) {
    FadeWorld f;
    f.fade->FadeOut(1.0f, &f.target->gameObject(), "CompleteFadeOut");
    f.w->RunFrames(20);
    f.fade->FadeEnd();
    EXPECT_FALSE(f.fade->FilterVisible());
    EXPECT_FLOAT_EQ(f.fade->FilterAlpha(), 0.0f);
    f.w->RunFrames(5);
    // FadeEnd hides the filter and drops the callback but does not stop the fade, which goes on
    // writing alpha.
    EXPECT_GT(f.fade->FilterAlpha(), 0.0f) << "the running fade still sets the hidden filter";
    EXPECT_FALSE(f.fade->FilterVisible());
    // 20 + 5 + 40 = 65 frames, past the fade's 60, so it has run out and a callback would have
    // come by now.
    f.w->RunFrames(40);
    EXPECT_EQ(f.target->fadeOuts, 0);
    EXPECT_TRUE(f.w->log().Contains("CompleteFadeOut"));
}

TEST(Fader, ANewFadeTakesOverTheRunningOneAndItsCallback) {
    FadeWorld f;
    f.fade->FadeOut(1.0f, &f.target->gameObject(), "CompleteFadeOut");
    f.w->RunFrames(30);
    f.fade->FadeIn(0.5f, &f.target->gameObject(), "CompleteFadeIn");
    // Long enough for both: the old fade had 30 frames left and the new one needs 30, so a
    // surviving first fade would have finished too.
    f.w->RunFrames(90);
    EXPECT_EQ(f.target->fadeOuts, 0);
    EXPECT_EQ(f.target->fadeIns, 1);
    EXPECT_FALSE(f.w->log().Contains("CompleteFadeOut"));
}

TEST(Fader, AnUnknownCallbackNameIsReportedWhenTheFadeStarts) {
    FadeWorld f;
    f.fade->FadeIn(0.2f, &f.target->gameObject(), "CompleteFadeInn");
    // No frame has run yet: the name is looked up by FadeIn itself, not when the fade completes.
    EXPECT_TRUE(f.w->log().ContainsPart("no method 'CompleteFadeInn' on 'Target'"));
}

TEST(Fader, MethodsCanBeCalledByName) {
    FadeWorld f;
    engine::GameObject& go = f.fade->gameObject();
    f.w->SendMessage(go, "FadeEnd");
    EXPECT_FALSE(f.fade->FilterVisible());
    f.w->SendMessage(go, "SetFilterActive", 1);
    EXPECT_TRUE(f.fade->FilterVisible());
    f.w->SendMessage(go, "UpdateFade", 0.25f);
    EXPECT_FLOAT_EQ(f.fade->FilterAlpha(), 0.25f);
    f.w->SendMessage(go, "FadeIn");  // the default time
    // Still fading after 59 frames and done after 61, so the default time is one second.
    f.w->RunFrames(59);
    EXPECT_TRUE(f.fade->IsFading());
    f.w->RunFrames(2);
    EXPECT_FALSE(f.fade->IsFading());
}

TEST(Fader, RenderTextureFadeBehavesTheSameButIsNotGlobal) {
    FadeWorld f;
    auto& owner = f.w->CreateGameObject("FlyOver");
    auto* a = owner.AddComponent<RenderTextureFade>();
    auto* b = f.w->CreateGameObject("Other").AddComponent<RenderTextureFade>();
    f.w->Step(kFrame);
    a->FadeOut(a->DefaultFadeTime(), &f.target->gameObject(), "CompleteFadeOut");
    f.w->RunFrames(61);
    EXPECT_EQ(f.target->fadeOuts, 1);
    EXPECT_TRUE(a->FilterVisible());
    EXPECT_FALSE(b->FilterVisible());
    // Two more faders exist by now, yet the global instance is still the system scene's Fade.
    EXPECT_EQ(Fade::Instance(*f.w), f.fade);
}

}  // namespace
