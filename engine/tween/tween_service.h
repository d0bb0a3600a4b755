#pragma once
// Tweens: move, rotate, scale and value tweens of an object, run by the world's TweenService in
// the frame's Tweens phase (after Update and the sequences, before animation).
//
//   TweenParams p; p.time = 0.5f; p.ease = EaseType::EaseOutBounce; p.onComplete = "OnLanded";
//   TweenService::Of(world).MoveTo(go, {0, 1, 0}, p);
//
// Timing: game time (scaled; stands still at time scale 0) unless realTime, which ignores the time
// scale. `delay` seconds pass before each pass starts (again before every loop pass, as the classic
// library does); start values are taken when the first pass starts. A pass ends exactly on its end
// value and then calls onComplete: every pass of a looping tween does. Ping-pong passes run the
// curve backwards in time on the way back.
// Callbacks by name go through SendMessage to `callbackTarget` (default: the tweened object);
// per-frame callbacks of value tweens get the value as their float argument. A tween whose object
// is destroyed ends silently; one on an inactive object waits. Several tweens on an object run
// together, in the order they were started.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/service.h"
#include "engine/tween/ease.h"

namespace engine {

struct TweenParams {
    float time = 1.0f;                      // seconds per pass; 0 ends on the first update
    float delay = 0.0f;                     // seconds before each pass
    EaseType ease = EaseType::EaseOutExpo;  // the classic library's default
    LoopType loop = LoopType::None;
    bool realTime = false;  // true: ignores the time scale (fades, pause menus)
    bool local = false;     // move/rotate: local instead of world values
    std::string name;       // for Stop(go, name)

    Ref<GameObject> callbackTarget;  // none: the tweened object
    std::string onStart, onUpdate, onComplete;
    MessageArg onStartArg, onUpdateArg, onCompleteArg;  // value tweens send their value to onUpdate

    // For engine code: called after the by-name callbacks. onUpdateFn gets the value for value
    // tweens, the eased fraction otherwise.
    std::function<void()> onStartFn;
    std::function<void(float)> onUpdateFn;
    std::function<void()> onCompleteFn;
};

struct TweenHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

enum class TweenKind { Move, Rotate, RotateAdd, Scale, Value };

class TweenService final : public Service, public Subsystem {
  public:
    explicit TweenService(World& world);
    ~TweenService() override;

    // The world's tween service, created and hooked into the frame on first use.
    static TweenService& Of(World& world);

    // axes: bit 0 x, bit 1 y, bit 2 z; axes left out keep their start value.
    TweenHandle MoveTo(GameObject& go, const Vector3& target, const TweenParams& p, unsigned axes = 7);
    // To Euler angles (degrees), each axis the short way round, as the classic rotate-to does.
    TweenHandle RotateTo(GameObject& go, const Vector3& eulerTarget, const TweenParams& p);
    // By an amount of degrees per axis from where it is (360 turns fully), applied as Euler angles.
    TweenHandle RotateAdd(GameObject& go, const Vector3& eulerAmount, const TweenParams& p);
    TweenHandle ScaleTo(GameObject& go, const Vector3& target, const TweenParams& p, unsigned axes = 7);
    // A value from -> to on the object; the value reaches the callbacks only.
    TweenHandle ValueTo(GameObject& go, float from, float to, const TweenParams& p);

    void Pause(GameObject& go);
    void Resume(GameObject& go);
    void Stop(GameObject& go);  // every tween of the object, no callbacks
    void Stop(GameObject& go, const std::string& name);
    void Stop(TweenHandle h);
    void StopAll();
    bool IsRunning(TweenHandle h) const;
    int Count(const GameObject& go) const;  // tweens of the object not yet ended
    int Count() const;                      // every tween not yet ended

    void LateFrame(World& world, FramePhase phase) override;
    // Runs one tween pass of every tween by game dt / real dt (the frame calls this).
    void Advance(float dt, float realDt);

  private:
    struct Tween;
    TweenHandle Add(GameObject& go, TweenKind kind, const Vector3& a, const Vector3& b, const TweenParams& p,
                    unsigned axes);
    void Begin(Tween& t);
    void Apply(Tween& t, float eased);
    void Callbacks(Tween& t, const std::string& name, const MessageArg& arg);
    void Compact();

    World& mWorld;
    std::vector<std::unique_ptr<Tween>> mTweens;
    std::vector<std::unique_ptr<Tween>> mAdded;  // started during Advance: join after it
    uint64_t mNextId = 0;
    bool mAdvancing = false;
    bool mDirty = false;
};

}  // namespace engine
