/*
 * Plays a controller's states on an object and its children. Evaluate makes one step: it moves the
 * time on, fires the clip's events, tries the transitions and writes the sampled pose to the
 * transforms; Play enters a state directly. The per-parameter and per-slot arrays are sized for
 * the controller in mBound, so Reset must run when mController differs from it, which Evaluate and
 * Play check first. State changes go through Enter, whose mSerial count tells a running step that
 * the state has changed.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_service.h"
#include "engine/core/world.h"

namespace engine {

void Animator::Awake() {
    Reset();
}

void Animator::Start() {
    if (!mController) return;
    std::vector<std::string> checked;
    for (const auto& st : mController->states)
        for (const auto& ev : st.clip->events) {
            if (std::find(checked.begin(), checked.end(), ev.function) != checked.end()) continue;
            checked.push_back(ev.function);
            world().CheckMessageTarget(&gameObject(), ev.function,
                                       "Animator on '" + gameObject().name + "', clip '" + st.clip->name + "' event");
        }
}

void Animator::OnEnable() {
    AnimationService::Of(world()).Add(*this);
}

void Animator::OnDisable() {
    // Get gives null when there is no service, where Of would create one just to leave it.
    if (auto* s = world().Get<AnimationService>()) s->Remove(*this);
}

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    mController = std::move(c);
    Reset();
}

void Animator::Reset() {
    mBound = mController;
    mState = mPrevState = -1;
    mValues.clear();
    if (!mController) return;
    const auto& c = *mController;
    mValues.resize(c.parameters.size());
    for (size_t i = 0; i < c.parameters.size(); ++i) {
        mValues[i].f = c.parameters[i].defaultFloat;
        mValues[i].i = c.parameters[i].defaultInt;
        mValues[i].b = c.parameters[i].defaultBool;
    }
    mSlotCur.assign(c.slots.size(), Vector3(0));
    mSlotPrev.assign(c.slots.size(), Vector3(0));
    mSlotSet.assign(c.slots.size(), 0);
    mCurveCur.assign(c.parameters.size(), 0.0f);
    mCurvePrev.assign(c.parameters.size(), 0.0f);
    BindSlots();
    if (c.defaultState < 0 || c.defaultState >= int(c.states.size())) return;  // no state to be in
    Enter(c.defaultState, 0, 0);
}

void Animator::BindSlots() {
    const auto& c = *mController;
    // Children are looked up here and not per frame, so one added later is not found until the
    // next Reset. A missing child leaves an empty target, which Apply skips.
    mSlotTargets.assign(c.slots.size(), {});
    for (size_t i = 0; i < c.slots.size(); ++i) {
        const std::string& path = c.slots[i].path;
        Transform* t = path.empty() ? &transform() : transform().Find(path);
        if (!t) {
            bool seen = false;
            for (size_t k = 0; k < i; ++k) seen |= c.slots[k].path == path;
            if (!seen)
                world().log().Warning("Animator on '" + gameObject().name + "': no child '" + path +
                                      "' for the clips' tracks");
        }
        mSlotTargets[i] = Ref<Transform>(t);
    }
}

// Turns a name into an index for mValues, or -1 after a warning. Warnings are remembered by their
// text, so a wrong call repeated each frame logs once.
int Animator::Param(const std::string& name, AnimParamType want, bool forWrite) const {
    auto warnOnce = [&](const std::string& text) {
        if (std::find(mWarned.begin(), mWarned.end(), text) != mWarned.end()) return;
        mWarned.push_back(text);
        world().log().Warning("Animator on '" + gameObject().name + "': " + text);
    };
    if (!mController) {
        warnOnce("no controller for parameter '" + name + "'");
        return -1;
    }
    int p = mController->FindParameter(name);
    if (p < 0) {
        warnOnce("parameter '" + name + "' does not exist");
        return -1;
    }
    const AnimParameter& par = mController->parameters[size_t(p)];
    // A trigger may be used as a bool but not the other way round: SetBool works on both,
    // SetTrigger on triggers alone.
    bool fits = par.type == want || (want == AnimParamType::Bool && par.type == AnimParamType::Trigger);
    if (!fits) {
        warnOnce("parameter '" + name + "' has another type");
        return -1;
    }
    // Apply overwrites curve-driven values from the clips, so a value set from outside would be
    // lost.
    if (forWrite && par.curveDriven) {
        warnOnce("parameter '" + name + "' is driven by a curve");
        return -1;
    }
    return p;
}

void Animator::SetBool(const std::string& name, bool v) {
    // Without this, p could be an index into the new controller while mValues still has the size
    // for the old one.
    if (mBound != mController) Reset();
    if (int p = Param(name, AnimParamType::Bool, true); p >= 0) mValues[size_t(p)].b = v;
}
void Animator::SetInt(const std::string& name, int v) {
    if (mBound != mController) Reset();
    if (int p = Param(name, AnimParamType::Int, true); p >= 0) mValues[size_t(p)].i = v;
}
void Animator::SetFloat(const std::string& name, float v) {
    if (mBound != mController) Reset();
    if (int p = Param(name, AnimParamType::Float, true); p >= 0) mValues[size_t(p)].f = v;
}
void Animator::SetTrigger(const std::string& name) {
    if (mBound != mController) Reset();
    if (int p = Param(name, AnimParamType::Trigger, true); p >= 0) mValues[size_t(p)].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int p = Param(name, AnimParamType::Trigger, true); p >= 0 && size_t(p) < mValues.size())
        mValues[size_t(p)].b = false;
}
// A const getter cannot call Reset, so it checks the size of mValues instead; before the first
// Reset it gives false.
bool Animator::GetBool(const std::string& name) const {
    int p = Param(name, AnimParamType::Bool, false);
    return p >= 0 && size_t(p) < mValues.size() && mValues[size_t(p)].b;
}
int Animator::GetInt(const std::string& name) const {
    int p = Param(name, AnimParamType::Int, false);
    return p >= 0 && size_t(p) < mValues.size() ? mValues[size_t(p)].i : 0;
}
float Animator::GetFloat(const std::string& name) const {
    int p = Param(name, AnimParamType::Float, false);
    return p >= 0 && size_t(p) < mValues.size() ? mValues[size_t(p)].f : 0.0f;
}
bool Animator::HasParameter(const std::string& name) const {
    return mController && mController->FindParameter(name) >= 0;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    if (mBound != mController) Reset();
    int s = mController ? mController->FindState(stateName) : -1;
    if (s < 0) {
        world().log().Error("Animator on '" + gameObject().name + "': no state '" + stateName + "'");
        return;
    }
    // The start is a share of the clip: 0.5 of a 1.2 s clip enters at 0.6 s, and negative values
    // count as 0. The blend of 0 also ends a blend that was running.
    Enter(s, std::max(0.0f, normalizedTime) * StateLength(s), 0);
    Apply();
}

void Animator::Enter(int state, float time, float blend) {
    // The old state and its time must be saved before mState is overwritten, since they play on
    // while the blend runs.
    if (blend > 0 && mState >= 0) {
        mPrevState = mState;
        mPrevTime = mTime;
        mBlend = 0;
        mBlendDuration = blend;
    } else {
        mPrevState = -1;
    }
    mState = state;
    mTime = time;
    mCursor = time - 1e-6f;  // events at the entry time fire on the next step
    // Counts entries instead of comparing states, so entering the same state again is noticed too.
    ++mSerial;
}

float Animator::StateLength(int state) const {
    return std::max(mController->states[size_t(state)].clip->length, 1e-4f);
}

std::string Animator::currentStateName() const {
    if (!mController || mState < 0) return {};
    return mController->states[size_t(mState)].name;
}

float Animator::normalizedTime() const {
    if (!mController || mState < 0) return 0;
    return mTime / StateLength(mState);
}

bool Animator::IsPlaying() const {
    if (!mController || mState < 0) return false;
    return mController->states[size_t(mState)].loop || normalizedTime() < 1 || IsInTransition();
}

// Sends the events with from < time <= to, so steps that meet end to start send an event once. A
// step of zero or backwards sends none.
void Animator::FireEvents(const AnimState& st, float from, float to) {
    const auto& events = st.clip->events;
    if (events.empty() || !(to > from)) return;
    const uint64_t serial = mSerial;
    auto fire = [&](float lo, float hi) {
        for (const auto& ev : events) {
            if (ev.time > hi) break;
            if (ev.time <= lo) continue;
            world().SendMessage(gameObject(), ev.function, ev.arg);
            // A handler may call Play or change the controller; the remaining events belong to the
            // state that was left and are dropped.
            if (serial != mSerial || mBound != mController) return false;  // the event changed the state
        }
        return true;
    };
    const float len = st.clip->length;
    if (!st.loop || len <= 0) {
        fire(from, std::min(to, len));
        return;
    }
    // After Enter at time 0, `from` lies slightly below 0; the clamp keeps that in pass 0 instead
    // of pass -1.
    long k0 = long(std::floor(std::max(from, 0.0f) / len));
    long k1 = long(std::floor(to / len));
    if (k1 - k0 > 4) k0 = k1 - 4;  // a huge step: only the last passes
    for (long k = k0; k <= k1; ++k) {
        // Each pass gets its own window in clip time. With length 1, going from 0.9 to 1.2 checks
        // 0.9 to 1 in pass 0 and the start to 0.2 in pass 1. The slightly negative lower bound
        // lets an event at 0 fire when a new pass begins.
        float lo = k == k0 ? from - float(k) * len : -1e-6f;
        float hi = k == k1 ? to - float(k) * len : len;
        if (!fire(lo, hi)) return;
    }
}

bool Animator::ConditionsMet(const AnimTransition& t) const {
    for (const auto& c : t.conditions) {
        const Value& v = mValues[size_t(c.parameter)];
        bool isInt = mController->parameters[size_t(c.parameter)].type == AnimParamType::Int;
        // Greater and Less compare ints as floats. Equals and NotEqual use the int value and round
        // the threshold, so 2.6 means 3.
        float x = isInt ? float(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v.b;
                break;
            case ConditionMode::IfNot:
                ok = !v.b;
                break;
            case ConditionMode::Greater:
                ok = x > c.threshold;
                break;
            case ConditionMode::Less:
                ok = x < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = v.i == int(std::lround(c.threshold));
                break;
            case ConditionMode::NotEqual:
                ok = v.i != int(std::lround(c.threshold));
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::TryTransitions() {
    if (mPrevState >= 0) return false;  // no interruptions while blending
    const auto& c = *mController;
    // Pass 0 tries the transitions from any state (from == -1), pass 1 those of the current state.
    // Within a pass the list order decides, and the first that fits ends the search.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : c.transitions) {
            if (pass == 0) {
                if (t.from != -1 || (t.to == mState && !t.canTransitionToSelf)) continue;
            } else if (t.from != mState) {
                continue;
            }
            if (t.hasExitTime) {
                float nt = normalizedTime();
                bool loop = c.states[size_t(mState)].loop;
                // nt keeps growing over the loops. With exitTime 0.75 the test fails at 0.5,
                // passes at 0.8 and holds from 1 on, so a condition that turns true at 1.1 need
                // not wait for 1.75.
                bool reached = (loop && t.exitTime < 1) ? (nt - std::floor(nt)) >= t.exitTime || nt >= 1
                                                        : nt >= t.exitTime;
                if (!reached) continue;
            }
            if (!ConditionsMet(t)) continue;
            // Triggers are used up by the transition that is taken; when a condition above fails
            // they stay set for a later step.
            for (const auto& cond : t.conditions)
                if (c.parameters[size_t(cond.parameter)].type == AnimParamType::Trigger)
                    mValues[size_t(cond.parameter)].b = false;
            Enter(t.to, 0, t.duration);
            return true;
        }
    }
    return false;
}

void Animator::Evaluate(float dt) {
    if (mBound != mController) Reset();
    if (!mController || mState < 0) return;
    const float step = dt * speed;
    const auto& c = *mController;
    mTime += step * c.states[size_t(mState)].speed;
    if (mPrevState >= 0) {
        mPrevTime += step * c.states[size_t(mPrevState)].speed;
        mBlend += step;
        if (mBlend >= mBlendDuration) mPrevState = -1;
    }
    const uint64_t serial = mSerial;
    float from = mCursor;
    // Must move before the events fire: a handler that calls Play gets a new cursor from Enter,
    // and a later write here would overwrite it.
    mCursor = mTime;
    FireEvents(c.states[size_t(mState)], from, mTime);
    // An event that entered a state has the last word for this step. Curve-driven parameters are
    // refreshed in Apply, so the conditions here see the values of the previous pose.
    if (serial == mSerial && mBound == mController) TryTransitions();
    if (mBound == mController) Apply();
}

void Animator::Apply() {
    if (!mController || mState < 0) return;
    const auto& c = *mController;
    std::fill(mSlotSet.begin(), mSlotSet.end(), uint8_t(0));
    auto localTime = [&](int state, float t) {
        const AnimState& st = c.states[size_t(state)];
        float len = st.clip->length;
        if (len <= 0) return 0.0f;
        // Looping time wraps, so 2.7 s in a 1.2 s clip is 0.3 s; other states hold their end pose.
        return st.loop ? std::fmod(std::max(t, 0.0f), len) : std::min(std::max(t, 0.0f), len);
    };
    // `flag` records which side wrote a slot: 1 for the state being left, 2 for the current one, 3
    // for both. A slot written by one side takes that value in full, without a weight.
    auto sample = [&](int state, float t, std::vector<Vector3>& slots, uint8_t flag,
                      std::vector<float>& curves) {
        const AnimState& st = c.states[size_t(state)];
        float lt = localTime(state, t);
        for (size_t i = 0; i < st.clip->tracks.size(); ++i) {
            size_t slot = size_t(st.trackSlots[i]);
            slots[slot] = st.clip->tracks[i].Sample(lt);
            mSlotSet[slot] |= flag;
        }
        for (size_t i = 0; i < st.clip->curves.size(); ++i)
            if (int p = st.curveParams[i]; p >= 0) curves[size_t(p)] = st.clip->curves[i].Sample(lt);
    };
    const bool blending = mPrevState >= 0 && mBlendDuration > 0;
    const float w = blending ? std::clamp(mBlend / mBlendDuration, 0.0f, 1.0f) : 1.0f;
    // Cleared first, so a parameter counts as 0 in a state without its curve: fading from a curve
    // at 1 into such a state gives 0.75 at w = 0.25.
    for (size_t p = 0; p < c.parameters.size(); ++p)
        if (c.parameters[p].curveDriven) mCurveCur[p] = mCurvePrev[p] = 0;
    if (blending) sample(mPrevState, mPrevTime, mSlotPrev, 1, mCurvePrev);
    sample(mState, mTime, mSlotCur, 2, mCurveCur);

    for (size_t p = 0; p < c.parameters.size(); ++p)
        if (c.parameters[p].curveDriven)
            mValues[p].f = blending ? mCurvePrev[p] + (mCurveCur[p] - mCurvePrev[p]) * w : mCurveCur[p];

    for (size_t s = 0; s < c.slots.size(); ++s) {
        uint8_t set = mSlotSet[s];
        if (!set) continue;
        Transform* t = mSlotTargets[s].get();
        if (!t) continue;
        const bool both = set == 3;
        const Vector3& cur = (set & 2) ? mSlotCur[s] : mSlotPrev[s];
        switch (c.slots[s].property) {
            case TrackProperty::Position:
                t->SetLocalPosition(both ? mSlotPrev[s] + (cur - mSlotPrev[s]) * w : cur);
                break;
            case TrackProperty::Scale:
                t->SetLocalScale(both ? mSlotPrev[s] + (cur - mSlotPrev[s]) * w : cur);
                break;
            case TrackProperty::Rotation:
                // Blending between states runs on quaternions, though keys within a clip are
                // interpolated as Euler angles, so whole turns in the angles do not count in the
                // blend.
                t->SetLocalRotation(both ? quat::Slerp(quat::Euler(mSlotPrev[s]), quat::Euler(cur), w)
                                         : quat::Euler(cur));
                break;
        }
    }
}

void Animator::Reflect(TypeInfo<Animator>& t) {
    // The field names mController itself, so a write through it runs no Reset; the test of mBound
    // against mController in Evaluate catches the change.
    t.Field("controller", &Animator::mController);
    t.Field("speed", &Animator::speed);
    t.Method("Play", &Animator::PlayState);
}

}  // namespace engine

using engine::Animator;
ENGINE_REGISTER_COMPONENT(Animator);
