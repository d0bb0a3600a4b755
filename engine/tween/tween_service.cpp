/*
 * Keeps the running tweens of one world and moves them on once per frame. The public starters all
 * go through Add, which queues a Tween; LateFrame calls Advance, which waits out the delay, lets
 * Begin fix the start and end values, and then applies the eased value and sends callbacks.
 * Callbacks may start or stop tweens while the list is being walked, so new ones wait in mAdded
 * and stopped ones are only marked dead. Compact removes the dead ones once the walk is over.
 */
#include "engine/tween/tween_service.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

struct TweenService::Tween {
    uint64_t id = 0;
    TweenKind kind = TweenKind::Move;
    Ref<GameObject> go;
    const GameObject* owner = nullptr;  // identity only, never dereferenced
    TweenParams p;
    // Remembers that a target was given. If that target is destroyed later, messages are dropped
    // rather than sent to the tweened object.
    bool hasCallbackTarget = false;
    Vector3 a{0}, b{0};      // as given: target, amount, or (from, to) of a value
    Vector3 from{0}, to{0};  // resolved when the first pass starts
    unsigned axes = 7;
    // Refilled from p.delay before each further pass of a loop.
    float delayLeft = 0;
    float elapsed = 0;
    bool begun = false;
    bool reverse = false;
    bool paused = false;
    bool dead = false;
};

TweenService::TweenService(World& world) : mWorld(world) {}
TweenService::~TweenService() {
    // Takes the service out of the frame before it goes away, undoing the AddSubsystem call in Of.
    mWorld.RemoveSubsystem(this);
}

TweenService& TweenService::Of(World& world) {
    if (auto* s = world.Get<TweenService>()) return *s;
    auto& s = world.Add(std::make_unique<TweenService>(world));
    world.AddSubsystem(&s);
    return s;
}

TweenHandle TweenService::MoveTo(GameObject& go, const Vector3& target, const TweenParams& p, unsigned axes) {
    return Add(go, TweenKind::Move, target, target, p, axes);
}
TweenHandle TweenService::RotateTo(GameObject& go, const Vector3& eulerTarget, const TweenParams& p) {
    return Add(go, TweenKind::Rotate, eulerTarget, eulerTarget, p, 7);
}
TweenHandle TweenService::RotateAdd(GameObject& go, const Vector3& eulerAmount, const TweenParams& p) {
    return Add(go, TweenKind::RotateAdd, eulerAmount, eulerAmount, p, 7);
}
TweenHandle TweenService::ScaleTo(GameObject& go, const Vector3& target, const TweenParams& p,
                                  unsigned axes) {
    return Add(go, TweenKind::Scale, target, target, p, axes);
}
TweenHandle TweenService::ValueTo(GameObject& go, float from, float to, const TweenParams& p) {
    return Add(go, TweenKind::Value, Vector3(from, 0, 0), Vector3(to, 0, 0), p, 1);
}

TweenHandle TweenService::Add(GameObject& go, TweenKind kind, const Vector3& a, const Vector3& b,
                              const TweenParams& p, unsigned axes) {
    auto t = std::make_unique<Tween>();
    // Counting starts at 1, so id 0 stays free for the empty handle.
    t->id = ++mNextId;
    t->kind = kind;
    t->go = Ref<GameObject>(&go);
    t->owner = &go;
    t->p = p;
    // Written as a negated test so that NaN, which fails each comparison, becomes 0 along with
    // negative values.
    if (!(t->p.time >= 0)) t->p.time = 0;
    if (!(t->p.delay >= 0)) t->p.delay = 0;
    t->hasCallbackTarget = bool(p.callbackTarget);
    t->a = a;
    t->b = b;
    t->axes = axes;
    t->delayLeft = t->p.delay;
    // The handle is built before the push, because t is empty once it has been moved into a list.
    TweenHandle h{t->id};
    (mAdvancing ? mAdded : mTweens).push_back(std::move(t));
    return h;
}

// Reads the start values when the first delay has run out, not in Add, so a delayed tween leaves
// from wherever the object is by then. Later passes of a loop reuse the same ends.
void TweenService::Begin(Tween& t) {
    GameObject& go = *t.go;
    Transform& tr = go.transform();
    // With axes = 2 only y takes the target. Apply still writes x and z, holding them at their
    // start values while the tween runs.
    auto masked = [&](const Vector3& start, const Vector3& target) {
        Vector3 out = start;
        for (int i = 0; i < 3; ++i)
            if (t.axes & (1u << i)) out[i] = target[i];
        return out;
    };
    switch (t.kind) {
        case TweenKind::Move:
            t.from = t.p.local ? tr.localPosition() : tr.position();
            t.to = masked(t.from, t.a);
            break;
        case TweenKind::Rotate:
            t.from = t.p.local ? tr.localEulerAngles() : tr.eulerAngles();
            // Stores the end relative to the start so the turn goes the short way: from 350 to 10
            // degrees ends at 370, not 10.
            for (int i = 0; i < 3; ++i) t.to[i] = t.from[i] + mathf::DeltaAngle(t.from[i], t.a[i]);
            break;
        case TweenKind::RotateAdd:
            t.from = t.p.local ? tr.localEulerAngles() : tr.eulerAngles();
            t.to = t.from + t.a;
            break;
        case TweenKind::Scale:
            t.from = tr.localScale();
            t.to = masked(t.from, t.a);
            break;
        case TweenKind::Value:
            t.from = t.a;
            t.to = t.b;
            break;
    }
    t.begun = true;
    Callbacks(t, t.p.onStart, t.p.onStartArg);
    // The message just sent may have stopped this tween, so the flag is read again.
    if (t.p.onStartFn && !t.dead) t.p.onStartFn();
}

// The fraction is not clamped, which lets back and elastic curves overshoot. Rotations blend Euler
// angles and convert afterwards; blending quaternions would lose a full 360 degree turn.
void TweenService::Apply(Tween& t, float eased) {
    Transform& tr = t.go->transform();
    Vector3 v = t.from + (t.to - t.from) * eased;
    switch (t.kind) {
        case TweenKind::Move:
            if (t.p.local)
                tr.SetLocalPosition(v);
            else
                tr.SetPosition(v);
            break;
        case TweenKind::Rotate:
        case TweenKind::RotateAdd:
            if (t.p.local)
                tr.SetLocalRotation(quat::Euler(v));
            else
                tr.SetRotation(quat::Euler(v));
            break;
        case TweenKind::Scale:
            tr.SetLocalScale(v);
            break;
        case TweenKind::Value:
            break;
    }
}

void TweenService::Callbacks(Tween& t, const std::string& name, const MessageArg& arg) {
    if (name.empty() || t.dead) return;
    GameObject* target = t.hasCallbackTarget ? t.p.callbackTarget.get() : t.go.get();
    if (target) mWorld.SendMessage(*target, name, arg);
}

void TweenService::LateFrame(World& world, FramePhase phase) {
    if (phase == FramePhase::Tweens) Advance(world.time().deltaTime, world.time().unscaledDeltaTime);
}

void TweenService::Advance(float dt, float realDt) {
    mAdvancing = true;
    // The length holds for the whole loop: Add fills mAdded while mAdvancing is set, and the Stop
    // methods do not compact.
    const size_t n = mTweens.size();
    for (size_t i = 0; i < n; ++i) {
        Tween& t = *mTweens[i];
        if (t.dead) continue;
        GameObject* go = t.go.get();
        if (!go) {
            t.dead = true;  // the object is gone: no callbacks
            mDirty = true;
            continue;
        }
        // Neither delay nor elapsed time moves here, so the tween later carries on from the same
        // point.
        if (t.paused || !go->activeInHierarchy()) continue;
        float step = t.p.realTime ? realDt : dt;
        if (t.delayLeft > 0) {
            t.delayLeft -= step;
            if (t.delayLeft > 0) continue;
            // The part of the step beyond the delay counts towards the pass: 0.01 s left and a
            // 0.03 s step put it 0.02 s in.
            step = -t.delayLeft;
            t.delayLeft = 0;
        }
        if (!t.begun) {
            Begin(t);
            // Start callbacks can stop the tween or destroy its object, and Apply dereferences
            // that object.
            if (t.dead || !t.go) continue;
        }
        t.elapsed += step;
        // A time of 0 is done at once, so the division below is never reached with 0.
        const bool done = t.elapsed >= t.p.time;
        const float frac = done ? 1.0f : t.elapsed / t.p.time;
        const float eased = Ease(t.p.ease, t.reverse ? 1.0f - frac : frac);
        Apply(t, eased);
        if (t.kind == TweenKind::Value) {
            float value = t.from.x + (t.to.x - t.from.x) * eased;
            Callbacks(t, t.p.onUpdate, MessageArg(value));
            if (t.p.onUpdateFn && !t.dead) t.p.onUpdateFn(value);
        } else {
            Callbacks(t, t.p.onUpdate, t.p.onUpdateArg);
            if (t.p.onUpdateFn && !t.dead) t.p.onUpdateFn(eased);
        }
        // A tween stopped by its own update callback sends no completion.
        if (!done || t.dead) continue;
        // With 0.5 s passes, 0.62 s elapsed carries 0.12 s over. The cap at one pass length keeps
        // a long frame from piling up a backlog; at most one pass completes per call.
        const float over = std::min(t.elapsed - t.p.time, t.p.time);
        if (t.p.loop == LoopType::None) {
            t.dead = true;
            mDirty = true;
        } else {
            if (t.p.loop == LoopType::PingPong) t.reverse = !t.reverse;
            t.delayLeft = t.p.delay;
            t.elapsed = t.p.delay > 0 ? 0.0f : over;  // keep the overshoot so passes do not drift
        }
        // Completion runs even though the tween is already marked ended, so a callback can start
        // the next step on the same object.
        GameObject* target = t.hasCallbackTarget ? t.p.callbackTarget.get() : t.go.get();
        // Sent directly because Callbacks refuses dead tweens, and a tween that does not loop is
        // already dead here.
        if (!t.p.onComplete.empty() && target) mWorld.SendMessage(*target, t.p.onComplete, t.p.onCompleteArg);
        if (t.p.onCompleteFn) t.p.onCompleteFn();
    }
    mAdvancing = false;
    if (!mAdded.empty()) {
        // Tweens started by callbacks join now and take their first step in the next Advance.
        for (auto& t : mAdded) mTweens.push_back(std::move(t));
        mAdded.clear();
    }
    if (mDirty) Compact();
}

// Frees the Tween objects, so it must not run while Advance still holds a reference to one.
void TweenService::Compact() {
    mTweens.erase(std::remove_if(mTweens.begin(), mTweens.end(), [](const auto& t) { return t->dead; }),
                  mTweens.end());
    mDirty = false;
}

// Affects only tweens that exist now; one started afterwards on the same object runs.
void TweenService::Pause(GameObject& go) {
    for (auto* list : {&mTweens, &mAdded})
        for (auto& t : *list)
            if (t->owner == &go && !t->dead) t->paused = true;
}

void TweenService::Resume(GameObject& go) {
    for (auto* list : {&mTweens, &mAdded})
        for (auto& t : *list)
            if (t->owner == &go && !t->dead) t->paused = false;
}

// The test of t->go skips tweens whose object was destroyed, since a new object may have been
// given the same address. During Advance the tweens are only marked, and Advance compacts at its
// end.
void TweenService::Stop(GameObject& go) {
    for (auto* list : {&mTweens, &mAdded})
        for (auto& t : *list)
            if (t->owner == &go && t->go) t->dead = mDirty = true;
    if (!mAdvancing) Compact();
}

void TweenService::Stop(GameObject& go, const std::string& name) {
    for (auto* list : {&mTweens, &mAdded})
        for (auto& t : *list)
            if (t->owner == &go && t->go && t->p.name == name) t->dead = mDirty = true;
    if (!mAdvancing) Compact();
}

// An empty handle matches nothing, as ids start at 1.
void TweenService::Stop(TweenHandle h) {
    for (auto* list : {&mTweens, &mAdded})
        for (auto& t : *list)
            if (t->id == h.id) t->dead = mDirty = true;
    if (!mAdvancing) Compact();
}

void TweenService::StopAll() {
    for (auto* list : {&mTweens, &mAdded})
        for (auto& t : *list) t->dead = mDirty = true;
    if (!mAdvancing) Compact();
}

// Paused and delayed tweens count as running. Ended and unknown ids, and tweens whose object is
// gone, give false.
bool TweenService::IsRunning(TweenHandle h) const {
    for (auto* list : {&mTweens, &mAdded})
        for (auto& t : *list)
            if (t->id == h.id) return !t->dead && t->go;
    return false;
}

int TweenService::Count(const GameObject& go) const {
    int n = 0;
    for (auto* list : {&mTweens, &mAdded})
        for (auto& t : *list)
            if (t->owner == &go && !t->dead && t->go) ++n;
    return n;
}

int TweenService::Count() const {
    int n = 0;
    for (auto* list : {&mTweens, &mAdded})
        for (auto& t : *list)
            if (!t->dead && t->go) ++n;
    return n;
}

}  // namespace engine
