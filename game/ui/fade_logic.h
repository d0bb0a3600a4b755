#pragma once
// What Fade and RenderTextureFade share: a full-screen filter whose alpha is the fade level, fades
// that are value tweens on real time (they go on while the game is paused) with the exponential
// ease-out curve, and one completion callback slot called by method name.
//
// The filter is a scene object shown and hidden with SetFilterActive. When it has a mesh renderer
// (a quad in front of the fader's own camera) its material is made unlit and see-through and
// takes filterColor: red, green and blue as designed, alpha the fade level.
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/render/mesh_filter.h"
#include "engine/tween/tween_service.h"

namespace game {

// value = from + (to - from) * (1 - 2^(-10 p)), p in [0, 1]
inline float EaseOutExpo(float from, float to, float p) {
    return from + (to - from) * (1.0f - std::pow(2.0f, -10.0f * p));
}

template <class Base>
class FadeLogic : public Base {
  public:
    float defaultFadeTime = 1.0f;  // seconds, for the forms without a time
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

    void UpdateFade(float alpha) {
        filterColor.a = alpha;
        ApplyFilterColor();
    }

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
        UpdateFade(0);
    }

    void SetFilterActive(bool active) {
        if (engine::GameObject* f = filter.get()) f->SetActive(active);
        mFilterShown = active;
    }

    bool IsFading() const { return mTween && engine::TweenService::Of(this->world()).IsRunning(mTween); }
    bool FilterVisible() const {
        if (const engine::GameObject* f = filter.get()) return f->activeInHierarchy();
        return mFilterShown;
    }
    float FilterAlpha() const { return filterColor.a; }

  protected:
    // From Awake: the filter's renderer draws filterColor, unlit and see-through.
    void PrepareFilter() {
        engine::GameObject* f = filter.get();
        auto* r = f ? f->GetComponent<engine::MeshRenderer>() : nullptr;
        if (!r) return;
        engine::Material& m = r->material();
        m.renderMode = engine::RenderMode::Transparent;
        m.lit = false;
        m.fog = false;
        m.cull = engine::CullFace::Off;
        m.renderQueue = 5000;  // over everything the other cameras leave
        ApplyFilterColor();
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
    static constexpr const char* kTweenName = "fade";

    void SetCallback(engine::GameObject* target, std::string method) {
        mCallbackTarget = engine::Ref<engine::GameObject>(target);
        mCallbackMethodName = std::move(method);
        if (target && !mCallbackMethodName.empty())
            this->world().CheckMessageTarget(target, mCallbackMethodName, "fade callback");
    }
    // One fade at a time: a new one takes over from a running one, as the tweening library
    // replaces a value tween on the same object.
    void StartRun(float from, float to, float time, bool out) {
        auto& tweens = engine::TweenService::Of(this->world());
        tweens.Stop(this->gameObject(), kTweenName);
        engine::TweenParams p;
        p.time = time;
        p.ease = engine::EaseType::EaseOutExpo;
        p.realTime = true;
        p.name = kTweenName;
        engine::Ref<FadeLogic> self(this);
        p.onUpdateFn = [self](float v) {
            if (FadeLogic* f = self.get()) f->UpdateFade(v);
        };
        p.onCompleteFn = [self, out] {
            FadeLogic* f = self.get();
            if (!f) return;
            if (out)
                f->CompleteFadeOut();
            else
                f->CompleteFadeIn();
        };
        mTween = tweens.ValueTo(this->gameObject(), from, to, p);
    }
    void ApplyFilterColor() {
        engine::GameObject* f = filter.get();
        if (auto* r = f ? f->GetComponent<engine::MeshRenderer>() : nullptr)
            r->material().color = filterColor;
    }
    void Callback() {
        engine::GameObject* target = mCallbackTarget.get();
        if (!target || mCallbackMethodName.empty()) return;
        this->world().SendMessage(*target, mCallbackMethodName);
    }

    engine::TweenHandle mTween;
    bool mFilterShown = false;
};

}  // namespace game
