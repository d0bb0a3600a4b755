#pragma once
// What Fade and RenderTextureFade share: a full-screen filter whose alpha is the fade level, fades
// that run on real time (they go on while the game is paused) with the exponential ease-out
// curve, and one completion callback slot called by method name.
//
// The filter is a scene object shown and hidden with SetFilterActive; its colour (red, green,
// blue as designed, alpha the level) is kept here for whatever draws it.
#include <cmath>
#include <string>

#include "engine/core/world.h"

namespace game {

// value = from + (to - from) * (1 - 2^(-10 p)), p in [0, 1]
inline float EaseOutExpo(float from, float to, float p) { return from + (to - from) * (1.0f - std::pow(2.0f, -10.0f * p)); }

template <class Base>
class FadeLogic : public Base {
public:
    float defaultFadeTime = 1.0f;       // seconds, for the forms without a time
    engine::Ref<engine::GameObject> filter;
    engine::Color filterColor{0, 0, 0, 1};  // alpha is the current level
    engine::Ref<engine::GameObject> mCallbackTarget;
    std::string mCallbackMethodName;

    void FadeIn() { FadeIn(defaultFadeTime); }
    void FadeIn(float time) { FadeIn(time, nullptr, {}); }
    void FadeIn(float time, engine::GameObject* callbackTarget, std::string callbackMethodName) {
        SetCallback(callbackTarget, std::move(callbackMethodName));
        StartRun(1.0f, 0.0f, time, false);
    }
    void FadeOut() { FadeOut(defaultFadeTime); }
    void FadeOut(float time) { FadeOut(time, nullptr, {}); }
    void FadeOut(float time, engine::GameObject* callbackTarget, std::string callbackMethodName) {
        SetCallback(callbackTarget, std::move(callbackMethodName));
        StartRun(0.0f, 1.0f, time, true);
        SetFilterActive(true);  // this frame, before anything is drawn
    }

    void UpdateFade(float alpha) { filterColor.a = alpha; }

    void CompleteFadeIn() {
        this->world().log().Info("CompleteFadeIn");
        SetFilterActive(false);
        Callback();
    }
    void CompleteFadeOut() {
        this->world().log().Info("CompleteFadeOut");
        Callback();  // the filter stays up, covering the scene change
    }

    // Clears the screen at once and forgets the callback. A running fade goes on updating the
    // hidden filter and ends without calling anything.
    void FadeEnd() {
        mCallbackTarget.reset();
        mCallbackMethodName.clear();
        SetFilterActive(false);
        filterColor.a = 0;
    }

    void SetFilterActive(bool active) {
        if (engine::GameObject* f = filter.get()) f->SetActive(active);
        mFilterShown = active;
    }

    bool IsFading() const { return mRun.active; }
    bool FilterVisible() const {
        if (const engine::GameObject* f = filter.get()) return f->activeInHierarchy();
        return mFilterShown;
    }
    float FilterAlpha() const { return filterColor.a; }

protected:
    // Call from Update. A fade advances from the frame after it started, by the real frame time.
    void StepFade() {
        if (!mRun.active || this->world().time().frameCount == mRun.startFrame) return;
        mRun.elapsed += this->world().time().unscaledDeltaTime;
        float p = mRun.time > 0 ? float(std::min(1.0, mRun.elapsed / mRun.time)) : 1.0f;
        UpdateFade(EaseOutExpo(mRun.from, mRun.to, p));
        if (p < 1.0f) return;
        mRun.active = false;
        if (mRun.out) CompleteFadeOut();
        else CompleteFadeIn();
    }

    template <class T>
    static void ReflectFade(engine::TypeInfo<T>& t) {
        t.Field("defaultFadeTime", &T::defaultFadeTime);
        t.Field("filter", &T::filter);
        t.Field("filterColor", &T::filterColor);
        t.Method("FadeIn", static_cast<void (T::*)()>(&T::FadeIn));
        t.Method("FadeOut", static_cast<void (T::*)()>(&T::FadeOut));
        t.Method("FadeEnd", &T::FadeEnd);
        t.Method("UpdateFade", &T::UpdateFade);
        t.Method("CompleteFadeIn", &T::CompleteFadeIn);
        t.Method("CompleteFadeOut", &T::CompleteFadeOut);
        t.Method("SetFilterActive", &T::SetFilterActive);
    }

private:
    struct Run {
        bool active = false;
        bool out = false;
        float from = 0, to = 0, time = 0;
        double elapsed = 0;
        int64_t startFrame = -1;
    };

    void SetCallback(engine::GameObject* target, std::string method) {
        mCallbackTarget = engine::Ref<engine::GameObject>(target);
        mCallbackMethodName = std::move(method);
        if (target && !mCallbackMethodName.empty())
            this->world().CheckMessageTarget(target, mCallbackMethodName, "fade callback");
    }
    // One fade at a time: a new one takes over from a running one, as the tweening library
    // replaces a value tween on the same object.
    void StartRun(float from, float to, float time, bool out) {
        mRun = Run{true, out, from, to, time, 0.0, this->world().time().frameCount};
    }
    void Callback() {
        engine::GameObject* target = mCallbackTarget.get();
        if (!target || mCallbackMethodName.empty()) return;
        this->world().SendMessage(*target, mCallbackMethodName);
    }

    Run mRun;
    bool mFilterShown = false;
};

}  // namespace game
