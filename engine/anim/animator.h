#pragma once
// Animator: runs an AnimatorController on its object once per frame in game time (the world's
// Animation phase, after the tweens). Writes the clips' transform tracks to the objects at their
// paths below this one, exposes each curve's current value as the float parameter of the same
// name, and sends each clip event's method (with its argument) to this object once per pass.
//
// Designer fields: "controller" (asset path), "speed" (default 1). Parameters set by name; an
// unknown name is a warning (once per name), a curve-driven float cannot be set.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"

namespace engine {

class Animator final : public Behaviour {
  public:
    float speed = 1;

    const std::shared_ptr<AnimatorController>& controller() const { return mController; }
    void SetController(std::shared_ptr<AnimatorController> c);  // restarts in the default state

    void SetBool(const std::string& name, bool v);
    void SetInt(const std::string& name, int v);
    void SetFloat(const std::string& name, float v);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name) const;
    int GetInt(const std::string& name) const;
    float GetFloat(const std::string& name) const;  // curve values too
    bool HasParameter(const std::string& name) const;

    // Jumps to the state at once (no blend); normalizedTime 0 = its start. Unknown: an error line.
    void Play(const std::string& stateName, float normalizedTime = 0);
    void PlayState(std::string stateName) { Play(stateName); }  // by message

    std::string currentStateName() const;
    bool IsName(const std::string& stateName) const { return currentStateName() == stateName; }
    float normalizedTime() const;  // of the current state; the whole part counts passes
    bool IsInTransition() const { return mPrevState >= 0; }
    // False once a non-looping state has reached its end and nothing follows.
    bool IsPlaying() const;

    // One step of dt seconds of game time (the animation service calls this each frame).
    void Evaluate(float dt);

    void Awake() override;
    void Start() override;  // checks that every event method has a receiver on this object
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeInfo<Animator>& t);

  private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    int Param(const std::string& name, AnimParamType want, bool forWrite) const;
    void Reset();
    void Enter(int state, float time, float blend);
    void FireEvents(const AnimState& st, float from, float to);
    bool ConditionsMet(const AnimTransition& t) const;
    bool TryTransitions();
    void Apply();
    void BindSlots();
    float StateLength(int state) const;

    std::shared_ptr<AnimatorController> mController;
    std::shared_ptr<AnimatorController> mBound;  // what the run-time state below was built for
    std::vector<Value> mValues;
    std::vector<Ref<Transform>> mSlotTargets;
    std::vector<Vector3> mSlotCur, mSlotPrev;
    std::vector<uint8_t> mSlotSet;  // per slot: 1 sampled from the state blending out, 2 from the current
    std::vector<float> mCurveCur, mCurvePrev;
    int mState = -1;
    float mTime = 0;      // seconds in the current state (not wrapped)
    int mPrevState = -1;  // blending out of this one
    float mPrevTime = 0;
    float mBlend = 0, mBlendDuration = 0;
    float mCursor = 0;     // state time up to which events have fired
    uint64_t mSerial = 0;  // bumped on every state change
    mutable std::vector<std::string> mWarned;
};

}  // namespace engine
