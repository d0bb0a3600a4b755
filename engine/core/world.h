#pragma once
// World: the running game. Owns the objects of the loaded scene (and the survivors), the
// services every component reaches (log, time, random, clock, assets, input, platform, settings
// and typed extras such as physics or the renderer), and runs the frame:
//
//   input already fed -> pending Starts -> fixed steps (FixedUpdate, subsystems' FixedStep,
//   FixedStep sequences) -> Update -> sequences -> tweens -> animation -> LateUpdate -> render
//   -> end-of-frame destruction and pending scene change.
//
// Several worlds can live in one process; nothing here is global.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/behaviour_list.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/service.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/platform_info.h"

namespace engine {

struct WorldConfig {
    std::vector<std::filesystem::path> assetRoots;  // empty: the source and generated assets
    uint32_t seed = 0x5eed;
    bool fixedClock = false;             // pin the wall clock (headless, seeded runs)
    int64_t fixedClockStartMillis = 1767225600000;  // 2026-01-01T00:00:00Z
};

class World {
public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- services ----
    Log& log() { return mLog; }
    Time& time() { return mTime; }
    const Time& time() const { return mTime; }
    Random& random() { return mRandom; }
    Clock& clock() { return *mClock; }
    void SetClock(std::unique_ptr<Clock> c) { mClock = std::move(c); }
    Assets& assets() { return mAssets; }
    Input& input() { return mInput; }
    PlatformInfo& platform() { return mPlatform; }
    ProjectSettings& settings() { return mSettings; }

    // One service per exact type; adding again replaces (and destroys) the old one.
    template <class T>
    T& Add(std::unique_ptr<T> service) {
        T& ref = *service;
        const size_t slot = ServiceSlot<T>();
        if (mServices.size() <= slot) mServices.resize(slot + 1);
        if (!mServices[slot]) mServiceOrder.push_back(slot);
        mServices[slot] = std::move(service);
        return ref;
    }
    template <class T>
    T* Get() const {
        const size_t slot = ServiceSlot<T>();
        return slot < mServices.size() ? static_cast<T*>(mServices[slot].get()) : nullptr;
    }
    // Subsystems are called in the order added; not owned.
    void AddSubsystem(Subsystem* s);
    void RemoveSubsystem(Subsystem* s);
    const std::vector<Subsystem*>& Subsystems() const { return mSubsystems; }

    // ---- objects ----
    // A new active object at the root (or under parent); components added later Awake at once.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Instantiates a template: its objects are created and resolved, then Awake/OnEnable run at
    // once (Start before their first Update). Null (and an error) when the template is bad.
    GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr);
    // Copies a live object and its children (fields, active flags, internal references remapped).
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

    // Deferred to the end of the frame; the object and its children read as none afterwards.
    void Destroy(GameObject& go);
    void Destroy(Component& c);
    // At once (tests, tools). Never from inside the object's own callbacks.
    void DestroyImmediate(GameObject& go);
    void DontDestroyOnLoad(GameObject& go);

    // Active objects only. A name with '/' is a path from a root object.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // The first component of type T on an object in creation order. Scripts ask for managers
    // every frame, often for one the scene lacks; the answer is kept until ObjectsVersion() moves.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const { return mObjects.size(); }
    // Moves with every change that can change what the searches above answer: an object or a
    // component added or removed, an object activated, deactivated or marked for destruction.
    // A cache of a search's answer keyed on it stays exact.
    uint64_t ObjectsVersion() const { return mObjectsVersion; }

    // ---- messages ----
    // Calls the method registered under `method` on every component of the object; no receiver
    // is not an error. Returns how many components received it. A receiver whose method needs
    // another argument kind logs an error.
    int SendMessage(GameObject& go, std::string_view method, const MessageArg& arg = {});
    // The object and all its children (active ones unless includeInactive).
    int BroadcastMessage(GameObject& go, std::string_view method, const MessageArg& arg = {},
                         bool includeInactive = false);
    // Checks a designer-set target/method pair: false and an error line listing the object's
    // methods when nothing on it has that method. `where` names the field for the message.
    bool CheckMessageTarget(const GameObject* target, std::string_view method, std::string_view where);

    // ---- scenes ----
    // Loads "Scenes/<name>" now (first scene, tests). False on a missing or malformed file.
    bool LoadSceneNow(std::string_view name);
    // Takes effect at the end of the frame.
    void LoadScene(std::string_view name);
    const std::string& activeSceneName() const { return mSceneName; }
    bool SceneChangePending() const { return !mPendingScene.empty(); }
    // Loads objects from a scene-shaped JSON document (tests build scenes in code this way).
    bool LoadSceneFromJson(const Json& doc, const std::string& fileLabel, bool additive = false);

    // ---- frame ----
    // One frame of `realDt` seconds (clamped for the fixed steps to maximumDeltaTime).
    void Step(float realDt);
    // Frames until `seconds` of game time pass (or maxFrames), each realDt long.
    void RunFor(float seconds, float realDt = 1.0f / 60.0f);
    void RunFrames(int frames, float realDt = 1.0f / 60.0f);
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return mPaused; }
    // Calls OnApplicationQuit on every started behaviour, once per world.
    void NotifyApplicationQuit();
    bool QuitRequested() const { return mQuit; }
    void RequestQuit() { mQuit = true; }

    // Error lines seen while loading files (part of the run summary).
    int LoadErrorCount() const { return mLoadErrors; }

    // For the loader and GameObject.
    void NoteLoadErrors(int n) { mLoadErrors += n; }
    void NoteObjectsChanged() { ++mObjectsVersion; }
    // An object or component came into the world: the one kind of change that can give a type
    // that was nowhere an instance.
    void NoteObjectsAdded() {
        ++mObjectsVersion;
        ++mAddedVersion;
    }
    bool Loading() const { return mLoadingDepth > 0; }
    void OnComponentAttached(Component& c);
    void ReportSequenceError(Behaviour& owner, const std::string& name, std::exception_ptr e);
    // A sequence was started on b: the frame ticks its sequences from now on.
    void SequencesStarted(Behaviour& b);
    uint64_t NextInstanceId() { return ++mNextId; }

    // Runs Awake/OnEnable for freshly created objects in order (used after a file is loaded).
    void AwakeObjects(const std::vector<GameObject*>& inFileOrder);
    void ActivationChanged(GameObject& go, bool nowActive);
    void BehaviourEnabledChanged(Behaviour& b);
    void Reparented(GameObject& go);

private:
    friend class GameObject;
    friend class SceneLoader;
    void DispatchAwake(GameObject& go);
    void DispatchEnable(Behaviour& b);
    void DispatchDisable(Behaviour& b);
    void QueueStart(Behaviour& b);
    void RunPendingStarts();
    void RunFixedSteps(float dt);
    void RunSequences();
    void EndOfFrame();
    void DestroyNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void CollectDestroyed();
    void ChangeScene();
    void CompactBehaviours();
    void ListRunning(Behaviour& b);
    void UnlistRunning(Behaviour& b);
    void Unlist(Behaviour& b);
    GameObject* AdoptObject(std::unique_ptr<GameObject> go);

    Log mLog;
    Time mTime;
    Random mRandom;
    std::unique_ptr<Clock> mClock;
    Assets mAssets;
    Input mInput;
    PlatformInfo mPlatform;
    ProjectSettings mSettings;
    std::vector<std::unique_ptr<Service>> mServices;  // by ServiceSlot<T>()
    std::vector<size_t> mServiceOrder;                 // slots in the order added
    std::vector<Subsystem*> mSubsystems;

    std::vector<std::unique_ptr<GameObject>> mObjects;   // every object, creation order
    uint64_t mObjectsVersion = 1;
    uint64_t mAddedVersion = 1;
    std::unordered_map<const ComponentTypeInfo*, int> mLiveOfType;  // components alive, by registered type
    int LiveOfType(const ComponentTypeInfo* type) const {
        auto it = mLiveOfType.find(type);
        return it == mLiveOfType.end() ? 0 : it->second;
    }
    void NoteComponentGone(const Component& c) {
        if (c.GetTypeInfo()) --mLiveOfType[c.GetTypeInfo()];
    }
    // FindObjectOfType's answers by type slot and includeInactive (version 0: never asked).
    struct FoundOfType {
        uint64_t version = 0;
        void* found = nullptr;  // the T* of the slot's type
        // No instance of the type on any object, active or not, as of mAddedVersion == added:
        // the answer stays none through activations and destructions.
        bool noneAtAll = false;
        uint64_t added = 0;
    };
    mutable std::vector<FoundOfType> mFoundOfType;
    std::vector<Behaviour*> mBehaviours;                 // creation order; null once destroyed
    // The running behaviours (started, enabled, active) that have each frame hook, and those
    // that have sequences: what the frame's loops walk.
    BehaviourList mFixedUpdaters, mUpdaters, mLateUpdaters, mSequencers;
    uint64_t mBehavioursCreated = 0;
    std::vector<Ref<Behaviour>> mPendingStarts;
    std::vector<Ref<GameObject>> mDestroyQueue;
    std::vector<Ref<Component>> mComponentDestroyQueue;
    std::string mSceneName;
    std::string mPendingScene;
    double mFixedAccumulator = 0;
    uint64_t mNextId = 0;
    int mLoadingDepth = 0;
    int mLoadErrors = 0;
    bool mQuit = false;
    bool mPaused = false;
    bool mQuitNotified = false;
    bool mInFrame = false;
    bool mBehavioursDirty = false;
    bool mObjectsDied = false;  // DestroyNow ran since the dead were last swept out
};

size_t NextFindSlot();
template <class T>
size_t FindSlot() {
    static const size_t slot = NextFindSlot();
    return slot;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    const size_t slot = FindSlot<T>() * 2 + (includeInactive ? 1 : 0);
    if (mFoundOfType.size() <= slot) mFoundOfType.resize(slot + 2);
    FoundOfType& kept = mFoundOfType[slot];
    if (kept.version == mObjectsVersion) return static_cast<T*>(kept.found);
    if (const ComponentTypeInfo* type = ExactType<T>(); type && LiveOfType(type) == 0) {
        kept = {mObjectsVersion, nullptr, true, mAddedVersion};
        return nullptr;
    }
    if (kept.noneAtAll && kept.added == mAddedVersion) {
        kept.version = mObjectsVersion;
        return nullptr;
    }
    T* answer = nullptr;
    bool noneAtAll = true;
    for (auto& go : mObjects) {
        const bool skipped = go->mDestroyPending || (!includeInactive && !go->activeInHierarchy());
        if (skipped && !noneAtAll) continue;
        if (auto* t = go->GetComponent<T>()) {
            noneAtAll = false;
            if (skipped) continue;
            answer = t;
            break;
        }
    }
    kept = {mObjectsVersion, static_cast<void*>(answer), noneAtAll, mAddedVersion};
    return answer;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& go : mObjects) {
        if (go->mDestroyPending || (!includeInactive && !go->activeInHierarchy())) continue;
        for (auto* t : go->GetComponents<T>()) {
            out.push_back(t);
        }
    }
    return out;
}

}  // namespace engine
