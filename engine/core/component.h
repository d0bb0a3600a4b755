#pragma once
// Component: anything on a GameObject. Behaviour: a component with `enabled` and the lifecycle
// hooks the world calls (see docs/architecture.md for the order within a frame).
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/sequence.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;   // defined by engine/physics
struct Collision;  // defined by engine/physics

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *mGameObject; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;
    const std::string& tag() const;

    template <class T>
    T* GetComponent() const;

    // The registered type (null for a component type that was never registered).
    const ComponentTypeInfo* GetTypeInfo() const { return mType; }
    std::string TypeName() const;

    static void Reflect(engine::TypeInfo<Component>&) {}

protected:
    Component() = default;

private:
    friend class World;
    friend class GameObject;
    GameObject* mGameObject = nullptr;
    const ComponentTypeInfo* mType = nullptr;
    bool mAwoken = false;
    bool mDestroyPending = false;
};

class Behaviour : public Component {
public:
    ~Behaviour() override = default;

    bool enabled() const { return mEnabled; }
    // Calls OnEnable / OnDisable when the object is active.
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Lifecycle hooks. Awake once; OnEnable/OnDisable on each change; Start once before the first
    // Update; OnDestroy when destroyed (only if Awake ran).
    // The per-frame and per-contact hooks below note, the first time the empty default runs,
    // that this behaviour does not have them, and the frame stops calling them. So an override
    // must not call the base version.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { mMissingHooks |= kNoUpdate; }
    virtual void FixedUpdate() { mMissingHooks |= kNoFixedUpdate; }
    virtual void LateUpdate() { mMissingHooks |= kNoLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The app is about to end (window closed, quit asked for, the run's limit reached).
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider&) { mMissingHooks |= kNoTriggerEnter; }
    virtual void OnTriggerStay(Collider&) { mMissingHooks |= kNoTriggerStay; }
    virtual void OnTriggerExit(Collider&) { mMissingHooks |= kNoTriggerExit; }
    virtual void OnCollisionEnter(const Collision&) { mMissingHooks |= kNoCollisionEnter; }
    virtual void OnCollisionExit(const Collision&) { mMissingHooks |= kNoCollisionExit; }
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}

    // Timed sequences owned by this behaviour. They stop when it is destroyed or its object is
    // deactivated (not when only the behaviour is disabled, as in classic engines).
    SequenceHandle StartCoroutine(Task task, std::string name = {});
    void StopCoroutine(SequenceHandle handle) { mSequences.Stop(handle); }
    void StopCoroutine(const std::string& name) { mSequences.Stop(name); }
    void StopAllCoroutines() { mSequences.StopAll(); }
    bool IsCoroutineRunning(const std::string& name) const { return mSequences.IsRunning(name); }
    bool IsCoroutineRunning(SequenceHandle h) const { return mSequences.IsRunning(h); }

    static void Reflect(engine::TypeInfo<Behaviour>&) {}

    enum MissingHook : uint8_t {
        kNoUpdate = 1,
        kNoFixedUpdate = 2,
        kNoLateUpdate = 4,
        kNoTriggerEnter = 8,
        kNoTriggerStay = 16,
        kNoTriggerExit = 32,
        kNoCollisionEnter = 64,
        kNoCollisionExit = 128,
    };
    // True once the hook's empty default has run: calling it again would do nothing.
    bool LacksHook(MissingHook h) const { return (mMissingHooks & h) != 0; }

protected:
    Behaviour() = default;

private:
    friend class World;
    uint8_t mMissingHooks = 0;
    uint64_t mOrder = 0;  // creation number: the frame loops' order
    bool mEnabled = true;
    bool mStarted = false;
    bool mStartQueued = false;
    bool mEnabledCalled = false;  // OnEnable ran and OnDisable has not
    SequenceRunner mSequences;
};

// Whether T's Hook is still Behaviour's own: decltype(&T::Hook) names the class that last declared
// it. A hook not visible from here (a private override) counts as T's own.
#define ENGINE_DEFAULT_HOOK(T, Hook, Signature)                                   \
    [] {                                                                          \
        if constexpr (requires { &T::Hook; })                                     \
            return std::is_same_v<decltype(&T::Hook), Signature>;                 \
        else                                                                      \
            return false;                                                         \
    }()

// The hooks T leaves to Behaviour's empty defaults, read off its type, so the frame never calls
// them (it would stop after their first call anyway).
template <class T>
uint8_t AbsentHooks() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        using Frame = void (Behaviour::*)();
        using OnTrigger = void (Behaviour::*)(Collider&);
        using OnCollision = void (Behaviour::*)(const Collision&);
        uint8_t m = 0;
        if (ENGINE_DEFAULT_HOOK(T, Update, Frame)) m |= Behaviour::kNoUpdate;
        if (ENGINE_DEFAULT_HOOK(T, FixedUpdate, Frame)) m |= Behaviour::kNoFixedUpdate;
        if (ENGINE_DEFAULT_HOOK(T, LateUpdate, Frame)) m |= Behaviour::kNoLateUpdate;
        if (ENGINE_DEFAULT_HOOK(T, OnTriggerEnter, OnTrigger)) m |= Behaviour::kNoTriggerEnter;
        if (ENGINE_DEFAULT_HOOK(T, OnTriggerStay, OnTrigger)) m |= Behaviour::kNoTriggerStay;
        if (ENGINE_DEFAULT_HOOK(T, OnTriggerExit, OnTrigger)) m |= Behaviour::kNoTriggerExit;
        if (ENGINE_DEFAULT_HOOK(T, OnCollisionEnter, OnCollision)) m |= Behaviour::kNoCollisionEnter;
        if (ENGINE_DEFAULT_HOOK(T, OnCollisionExit, OnCollision)) m |= Behaviour::kNoCollisionExit;
        return m;
    }
}

// Whether T has OnPreRender or OnPostRender of its own (the cameras' objects are asked every
// frame), read off the type the same way.
template <class T>
bool HasRenderHooks() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return false;
    } else {
        using Frame = void (Behaviour::*)();
        return !ENGINE_DEFAULT_HOOK(T, OnPreRender, Frame) || !ENGINE_DEFAULT_HOOK(T, OnPostRender, Frame);
    }
}

#undef ENGINE_DEFAULT_HOOK

}  // namespace engine
