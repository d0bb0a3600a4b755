/*
 * Moves objects through their life and runs the frame. New objects and components are adopted,
 * woken and enabled. Each behaviour then waits in a queue for Start, and only after that joins the
 * lists that the frame loops walk. Destroying is split in two: objects are first told and marked
 * dead, and their memory is freed in a later sweep. Callbacks may create, disable or destroy
 * things in the middle of a loop, so many loops here hold Refs, use indices, or work on a copy of
 * the list. While a scene is loading, the flags are kept up to date but the callbacks wait for
 * AwakeObjects.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <atomic>

#include "engine/core/scene_loader.h"

namespace engine {

static std::vector<std::filesystem::path> DefaultRoots() {
    return {std::filesystem::path(STRIKE_SOURCE_ASSETS), std::filesystem::path(STRIKE_GENERATED_ASSETS)};
}

// Members are built in the order the class declares them, so mLog already exists when mAssets
// receives it.
World::World(WorldConfig config)
    : mRandom(config.seed),
      mClock(config.fixedClock ? std::unique_ptr<Clock>(new FixedClock(config.fixedClockStartMillis))
                               : std::unique_ptr<Clock>(new SystemClock())),
      mAssets(mLog, config.assetRoots.empty() ? DefaultRoots() : config.assetRoots) {
    mAssets.SetWorld(this);
    // The file is optional: without it mSettings keeps the values it was built with, and nothing
    // else is done.
    if (auto settings = mAssets.LoadJson("ProjectSettings", /*quiet*/ true))
        mSettings.Load(*settings, "ProjectSettings.json", mLog);
}

// This path calls neither OnDisable nor OnDestroy on the behaviours; only subsystems are told, and
// only about components that were awoken.
World::~World() {
    // Tear down in reverse creation order; subsystems still see every removal.
    for (auto& go : mObjects) go->mDestroyPending = true;
    // Makes remembered FindObjectOfType answers stale, so a lookup from a ComponentRemoved
    // callback skips the objects just marked.
    NoteObjectsChanged();
    for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
        GameObject& go = **it;
        for (auto& c : go.mComponents)
            if (c->mAwoken)
                for (auto* s : mSubsystems) s->ComponentRemoved(*c);
    }
    // Sequences go while every object still exists, so whatever they hold can still refer to other
    // objects while it is released.
    for (auto& go : mObjects)
        for (auto& c : go->mComponents)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->mSequences.DestroyAll();
    // The raw pointers and the lists are emptied before mObjects frees the behaviours they point
    // to.
    mBehaviours.clear();
    for (auto* list : {&mFixedUpdaters, &mUpdaters, &mLateUpdaters, &mSequencers}) list->Clear();
    // Services outlive the objects, so a component being destroyed can still reach them through
    // Get.
    mObjects.clear();
    // Last added, first gone: a service may lean on the ones that were there before it.
    for (auto it = mServiceOrder.rbegin(); it != mServiceOrder.rend(); ++it) mServices[*it].reset();
    mServices.clear();
}

// FindSlot keeps the result in a function-local static, so each type draws one number for the
// whole process, shared by all worlds. Only uniqueness matters, hence the relaxed order.
// FindObjectOfType doubles the number: slot 3 uses entries 6 (active only) and 7 (inactive
// included).
size_t NextFindSlot() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Counted apart from the find slots, because mServices is sized by the highest service slot used
// and would otherwise grow with every type searched for.
size_t NextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Adding the same subsystem twice has no effect; a second entry would deliver every callback to it
// twice.
void World::AddSubsystem(Subsystem* s) {
    if (std::find(mSubsystems.begin(), mSubsystems.end(), s) == mSubsystems.end()) mSubsystems.push_back(s);
}

void World::RemoveSubsystem(Subsystem* s) {
    mSubsystems.erase(std::remove(mSubsystems.begin(), mSubsystems.end(), s), mSubsystems.end());
}

// ---- objects ------------------------------------------------------------------------------------

GameObject* World::AdoptObject(std::unique_ptr<GameObject> go) {
    GameObject* raw = go.get();
    mObjects.push_back(std::move(go));
    NoteObjectsAdded();
    // FindObjectOfType takes a count of zero as proof and skips its search, so components that
    // arrive with the object must be counted here.
    for (auto& c : raw->mComponents)  // its Transform, made with it
        if (c->mType) ++mLiveOfType[c->mType];
    return raw;
}

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    GameObject* go = AdoptObject(std::make_unique<GameObject>(*this, std::move(name)));
    if (parent) {
        go->mTransform->mParent = parent;
        parent->mChildren.push_back(go->mTransform);
        // The chain to the root has changed, so the world pose remembered for the old stamp must
        // no longer match.
        go->mTransform->Touch();
        // Under an inactive parent the new object starts inactive too, and its Awake waits until
        // ActivationChanged turns it on.
        go->mActiveInHierarchy = parent->gameObject().activeInHierarchy();
        NoteObjectsChanged();
    }
    // During a load, waking is left to AwakeObjects, which runs once the whole file has been
    // created.
    if (!Loading() && go->activeInHierarchy()) DispatchAwake(*go);
    return *go;
}

void World::OnComponentAttached(Component& c) {
    NoteObjectsAdded();
    if (c.mType) ++mLiveOfType[c.mType];
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        // Orders start at 1 and rise by one for each behaviour in this world, so they are unique
        // and follow creation. The running lists use them as keys.
        b->mOrder = ++mBehavioursCreated;
        // Hooks the type is known to lack are recorded up front, which keeps the behaviour out of
        // the matching lists from the start.
        if (c.mType) b->mMissingHooks |= c.mType->absentHooks;
        mBehaviours.push_back(b);
    }
    // Nothing is lost by returning here: mAwoken stays false, so DispatchAwake picks the component
    // up later.
    if (Loading() || !c.gameObject().activeInHierarchy()) return;
    // Added at run time to a live object: it joins the world at once.
    c.mAwoken = true;
    for (auto* s : mSubsystems) s->ComponentAdded(c);
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        b->Awake();
        DispatchEnable(*b);
    }
}

void World::DispatchAwake(GameObject& go) {
    // Index loop: Awake may add components to its own object.
    for (size_t i = 0; i < go.mComponents.size(); ++i) {
        Component* c = go.mComponents[i].get();
        // Makes repeated calls harmless: when an object is activated again, only components added
        // while it was inactive are woken.
        if (c->mAwoken || c->mDestroyPending) continue;
        // Set before the callbacks, so an Awake that leads back into this method does not wake the
        // same component twice.
        c->mAwoken = true;
        for (auto* s : mSubsystems) s->ComponentAdded(*c);
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            b->Awake();
            if (go.activeInHierarchy()) DispatchEnable(*b);
        }
    }
}

void World::AwakeObjects(const std::vector<GameObject*>& inFileOrder) {
    // An Awake may destroy objects further down the list; held as Refs, those read as null and are
    // skipped.
    std::vector<Ref<GameObject>> refs(inFileOrder.begin(), inFileOrder.end());
    for (auto& r : refs) {
        if (!r || !r->activeInHierarchy() || r->mDestroyPending) continue;
        DispatchAwake(*r);
        for (auto* s : mSubsystems) s->ActiveChanged(*r);
    }
}

// The single gate for OnEnable. mEnabledCalled is true from OnEnable until the matching OnDisable,
// so the two strictly alternate, and callers may call this without checking anything first.
void World::DispatchEnable(Behaviour& b) {
    if (b.mEnabledCalled || !b.mEnabled || !b.mAwoken || !b.gameObject().activeInHierarchy()) return;
    b.mEnabledCalled = true;
    // A behaviour that has already started rejoins the frame loops at once. One enabled for the
    // first time is listed by RunPendingStarts instead, so its Update cannot run before its Start.
    if (b.mStarted) ListRunning(b);
    b.OnEnable();
    // OnEnable may have disabled the behaviour again; RunPendingStarts then drops the entry,
    // because it checks mEnabledCalled.
    if (!b.mStarted) QueueStart(b);
}

void World::DispatchDisable(Behaviour& b) {
    if (!b.mEnabledCalled) return;
    b.mEnabledCalled = false;
    // Only the frame hooks end here. The behaviour stays in mSequencers, so disabling it alone
    // does not stop its sequences.
    UnlistRunning(b);
    b.OnDisable();
}

void World::QueueStart(Behaviour& b) {
    // Switching a behaviour off and on several times before its Start leaves one entry in the
    // queue, not several.
    if (b.mStartQueued || b.mStarted) return;
    b.mStartQueued = true;
    mPendingStarts.emplace_back(&b);
}

void World::BehaviourEnabledChanged(Behaviour& b) {
    // Before Awake the new mEnabled value is enough, since DispatchEnable reads it when the object
    // wakes.
    if (Loading() || !b.mAwoken) return;
    if (b.mEnabled) DispatchEnable(b);
    else DispatchDisable(b);
}

// Only collects the objects whose state differs and changes no flag. The new state is passed down
// as an argument, so children are judged by what their parent will be. Switching off a root with
// children A (self active) and B (self inactive) lists the root and A; B was already inactive.
static void RecomputeActive(GameObject& go, bool parentActive, std::vector<GameObject*>& changed) {
    bool now = go.activeSelf() && parentActive;
    if (now != go.activeInHierarchy()) changed.push_back(&go);
    for (auto* child : go.transform().children()) RecomputeActive(child->gameObject(), now, changed);
}

void World::ActivationChanged(GameObject& go, bool) {
    Transform* parent = go.transform().parent();
    bool parentActive = parent ? parent->gameObject().activeInHierarchy() : true;
    std::vector<GameObject*> changed;
    RecomputeActive(go, parentActive, changed);
    // All flags flip before any callback runs, so a callback sees the whole subtree in its final
    // state. Flipping is correct because the list holds only objects whose state differs.
    for (auto* g : changed) g->mActiveInHierarchy = !g->mActiveInHierarchy;
    if (!changed.empty()) NoteObjectsChanged();
    if (Loading()) return;
    std::vector<Ref<GameObject>> refs(changed.begin(), changed.end());
    for (auto& r : refs) {
        if (!r) continue;
        GameObject& g = *r;
        // The flag is read again here, since a callback on an earlier object may have switched
        // this one back.
        if (g.activeInHierarchy()) {
            DispatchAwake(g);
            // DispatchAwake skips components awoken earlier, so these need their OnEnable from
            // here; those it has just enabled are turned away by DispatchEnable.
            for (auto& c : g.mComponents)
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) DispatchEnable(*b);
        } else {
            for (auto& c : g.mComponents)
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                    // OnDisable comes first, so a sequence it starts is stopped by the next line
                    // as well.
                    DispatchDisable(*b);
                    b->mSequences.StopAll();  // deactivating an object ends its sequences
                }
        }
        for (auto* s : mSubsystems) s->ActiveChanged(g);
    }
}

void World::Reparented(GameObject& go) {
    // Activation may change with the new parent.
    ActivationChanged(go, go.activeSelf());
}

GameObject* World::Instantiate(const Template& t, Transform* parent) {
    SceneLoader loader(*this);
    GameObject* go = loader.InstantiateTemplate(t, parent);
    return go;
}

GameObject* World::Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    SceneLoader loader(*this);
    return loader.InstantiateTemplate(t, parent, &position, &rotation);
}

GameObject* World::Instantiate(std::string_view templatePath, Transform* parent) {
    auto t = mAssets.Load<Template>(templatePath);
    if (!t) return nullptr;
    return Instantiate(*t, parent);
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    SceneLoader loader(*this);
    return loader.Clone(original, parent);
}

// Searches skip the object from now on, but it stays alive and keeps running until EndOfFrame. Its
// children are marked only when DestroyNow reaches them.
void World::Destroy(GameObject& go) {
    if (go.mDestroyPending) return;
    go.mDestroyPending = true;
    NoteObjectsChanged();
    mDestroyQueue.emplace_back(&go);
}

void World::Destroy(Component& c) {
    // The hierarchy links live in the Transform and the code calls go.transform() without a check,
    // so an object must keep it for life.
    if (dynamic_cast<Transform*>(&c)) {
        mLog.Error("Destroy: a Transform cannot be destroyed on its own ('" + c.gameObject().name + "')");
        return;
    }
    if (c.mDestroyPending) return;
    c.mDestroyPending = true;
    mComponentDestroyQueue.emplace_back(&c);
}

// The object's memory is freed before this returns, so the caller's reference and raw pointers
// into the subtree dangle afterwards.
void World::DestroyImmediate(GameObject& go) { DestroyNow(go); CollectDestroyed(); }

// The mark goes on the root because ChangeScene looks at roots only; the whole tree survives with
// it.
void World::DontDestroyOnLoad(GameObject& go) { go.transform().root().gameObject().mKeepAcrossScenes = true; }

// Lists parents before their children. Callers take this list before running callbacks, which may
// change the child lists.
static void Subtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (auto* c : go.transform().children()) Subtree(c->gameObject(), out);
}

// The component stays valid through the subsystem calls, OnDisable and OnDestroy; only then is it
// marked dead, and erasing it from its object frees it. The reference must not be used after that.
void World::DestroyComponentNow(Component& c) {
    if (!c.Alive()) return;
    GameObject& go = c.gameObject();
    if (c.mAwoken)
        for (auto* s : mSubsystems) s->ComponentRemoved(c);
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        DispatchDisable(*b);
        // A behaviour that never had its Awake gets no OnDestroy either.
        if (b->mAwoken) b->OnDestroy();
        b->mSequences.DestroyAll();
        // The entry becomes null instead of being erased, because loops over mBehaviours go by
        // index and a callback may bring us here in the middle of one. CompactBehaviours closes
        // the gaps later.
        std::replace(mBehaviours.begin(), mBehaviours.end(), b, static_cast<Behaviour*>(nullptr));
        Unlist(*b);
        mBehavioursDirty = true;
    }
    c.MarkDead();
    NoteComponentGone(c);
    auto& comps = go.mComponents;
    comps.erase(std::remove_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == &c; }), comps.end());
    NoteObjectsChanged();
}

// Works in passes over the whole subtree: subsystems, then every OnDisable, then every OnDestroy,
// and only then is anything marked dead. An OnDestroy can therefore still use the other objects of
// the subtree. The memory stays in mObjects until CollectDestroyed.
void World::DestroyNow(GameObject& go) {
    if (!go.Alive()) return;
    std::vector<GameObject*> all;
    Subtree(go, all);
    for (auto* g : all) g->mDestroyPending = true;
    NoteObjectsChanged();
    // Subsystems first, while everything is still valid (physics sends its exit events here).
    for (auto* g : all)
        for (auto& c : g->mComponents)
            if (c->mAwoken)
                for (auto* s : mSubsystems) s->ComponentRemoved(*c);
    for (auto* g : all)
        for (auto& c : g->mComponents)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) DispatchDisable(*b);
    for (auto* g : all)
        for (auto& c : g->mComponents)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->mAwoken) b->OnDestroy();
    for (auto* g : all) {
        for (auto& c : g->mComponents) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                b->mSequences.DestroyAll();
                std::replace(mBehaviours.begin(), mBehaviours.end(), b, static_cast<Behaviour*>(nullptr));
                Unlist(*b);
            }
            c->MarkDead();
            NoteComponentGone(*c);
        }
        g->MarkDead();
    }
    mBehavioursDirty = true;
    mObjectsDied = true;
    // Only the top object is unhooked from its parent; the links inside the subtree die with it.
    if (Transform* p = go.transform().parent()) {
        auto& sib = p->mChildren;
        sib.erase(std::remove(sib.begin(), sib.end(), &go.transform()), sib.end());
        go.transform().mParent = nullptr;
        go.transform().Touch();
    }
}

void World::CollectDestroyed() {
    // The flag spares a scan of every object in frames where none died, and many deaths share one
    // sweep.
    if (mObjectsDied) {
        const size_t before = mObjects.size();
        mObjects.erase(std::remove_if(mObjects.begin(), mObjects.end(), [](auto& p) { return !p->Alive(); }),
                       mObjects.end());
        if (mObjects.size() != before) NoteObjectsChanged();
        mObjectsDied = false;
    }
    if (mBehavioursDirty) CompactBehaviours();
    for (auto* list : {&mFixedUpdaters, &mUpdaters, &mLateUpdaters}) list->Compact();
    // A behaviour whose sequences have all ended leaves the list until it starts another.
    if (!mSequencers.Empty()) mSequencers.Compact([](const Behaviour& b) { return b.mSequences.Idle(); });
}

void World::CompactBehaviours() {
    mBehaviours.erase(std::remove(mBehaviours.begin(), mBehaviours.end(), nullptr), mBehaviours.end());
    mBehavioursDirty = false;
}

// The bits in mMissingHooks decide which loops visit the behaviour at all; one without any of the
// three hooks costs those loops nothing.
void World::ListRunning(Behaviour& b) {
    if (!(b.mMissingHooks & Behaviour::kNoFixedUpdate)) mFixedUpdaters.Add(b, b.mOrder);
    if (!(b.mMissingHooks & Behaviour::kNoUpdate)) mUpdaters.Add(b, b.mOrder);
    if (!(b.mMissingHooks & Behaviour::kNoLateUpdate)) mLateUpdaters.Add(b, b.mOrder);
}

// Also called for behaviours that were never listed, such as one disabled before its Start, so
// Remove has to accept an order the list does not hold.
void World::UnlistRunning(Behaviour& b) {
    mFixedUpdaters.Remove(b.mOrder);
    mUpdaters.Remove(b.mOrder);
    mLateUpdaters.Remove(b.mOrder);
}

void World::Unlist(Behaviour& b) {
    UnlistRunning(b);
    mSequencers.Remove(b.mOrder);
}

void World::SequencesStarted(Behaviour& b) {
    // A dead behaviour has already been taken off the list by Unlist and must not get back on it.
    if (b.Alive()) mSequencers.Add(b, b.mOrder);
}

// A plain name matches at any depth, and the first object created wins. With a path, "A/B/C"
// splits into the root name "A" and the rest "B/C", which is looked up below that root. If one
// root named "A" lacks the rest, later roots of the same name are tried.
GameObject* World::Find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    if (!first.empty() && first[0] == '/') return nullptr;
    for (auto& go : mObjects) {
        if (go->mDestroyPending || !go->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) {
            if (go->name == nameOrPath) return go.get();
        } else if (!go->transform().parent() && go->name == first) {
            Transform* t = go->transform().Find(nameOrPath.substr(slash + 1));
            // Transform::Find also returns inactive objects, which this search must not.
            if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (auto& go : mObjects)
        if (!go->mDestroyPending && go->activeInHierarchy() && go->tag == tag) return go.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& go : mObjects)
        if (!go->mDestroyPending && go->activeInHierarchy() && go->tag == tag) out.push_back(go.get());
    return out;
}

// Inactive roots are included, so ChangeScene unloads them too.
std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& go : mObjects)
        if (!go->transform().parent() && !go->mDestroyPending) out.push_back(go.get());
    return out;
}

// ---- messages -----------------------------------------------------------------------------------

int World::SendMessage(GameObject& go, std::string_view method, const MessageArg& arg) {
    if (!go.Alive() || !go.activeInHierarchy()) return 0;
    // A receiver may destroy or add components. The Refs turn null for destroyed ones, and those
    // added during the call do not get this message.
    std::vector<Ref<Component>> comps;
    for (auto& c : go.mComponents) comps.emplace_back(c.get());
    int n = 0;
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || !c->mType) continue;
        const MethodInfo* m = c->mType->FindMethod(method);
        if (!m) continue;
        std::string err;
        if (!m->invoke(*c, arg, err))
            mLog.Error("SendMessage '" + std::string(method) + "' to '" + go.name + "' (" + c->mType->name + "): " + err);
        else
            ++n;
    }
    return n;
}

int World::BroadcastMessage(GameObject& go, std::string_view method, const MessageArg& arg, bool includeInactive) {
    if (!go.Alive() || (!includeInactive && !go.activeInHierarchy())) return 0;
    std::vector<Ref<GameObject>> all;
    std::vector<GameObject*> raw;
    Subtree(go, raw);
    // Held as Refs because a receiver may destroy objects that are still waiting for their turn.
    for (auto* g : raw) all.emplace_back(g);
    int n = 0;
    for (auto& r : all) {
        if (!r) continue;
        // Checked again for each object, since an earlier receiver may have deactivated it.
        if (!includeInactive && !r->activeInHierarchy()) continue;
        // SendMessage turns inactive objects away, so the other branch calls their methods
        // directly.
        if (r->activeInHierarchy()) {
            n += SendMessage(*r, method, arg);
        } else {
            // inactive, asked for explicitly
            for (auto& c : r->mComponents)
                if (c->mType)
                    if (auto* m = c->mType->FindMethod(method)) {
                        std::string err;
                        if (m->invoke(*c, arg, err)) ++n;
                    }
        }
    }
    return n;
}

bool World::CheckMessageTarget(const GameObject* target, std::string_view method, std::string_view where) {
    // An empty method name means nothing was set, which counts as valid even without a target.
    if (method.empty()) return true;
    if (!target) {
        mLog.Error(std::string(where) + ": method '" + std::string(method) + "' has no target object");
        return false;
    }
    std::string valid;
    for (auto& c : target->mComponents) {
        if (!c->mType) continue;
        if (c->mType->FindMethod(method)) return true;
        // Collects the names during the search, so a failed check can show the choices, for
        // example "Open, Close".
        for (auto& m : c->mType->methods) valid += (valid.empty() ? "" : ", ") + m.name;
    }
    mLog.Error(std::string(where) + ": no method '" + std::string(method) + "' on '" + target->name +
               "' (valid: " + (valid.empty() ? "none" : valid) + ")");
    return false;
}

void World::ReportSequenceError(Behaviour& owner, const std::string& name, std::exception_ptr e) {
    std::string what = "unknown exception";
    // An exception_ptr can only be read by throwing it again. Anything not derived from
    // std::exception keeps the default text.
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        what = ex.what();
    } catch (...) {
    }
    mLog.Error("sequence '" + name + "' of '" + owner.gameObject().name + "' failed: " + what);
}

// ---- scenes -------------------------------------------------------------------------------------

bool World::LoadSceneNow(std::string_view name) {
    std::string path = "Scenes/" + std::string(name);
    auto doc = mAssets.LoadJson(path);
    if (!doc) {
        mLog.Error("scene '" + std::string(name) + "' could not be loaded");
        return false;
    }
    // Set before loading, so code that runs during the load already reads the new scene's name.
    mSceneName = std::string(name);
    bool ok = LoadSceneFromJson(*doc, path + ".json");
    // Subsystems are told even when the load reported a failure; the result is passed on
    // afterwards.
    for (auto* s : mSubsystems) s->AfterSceneLoad(*this);
    return ok;
}

bool World::LoadSceneFromJson(const Json& doc, const std::string& fileLabel, bool) {
    SceneLoader loader(*this);
    return loader.LoadScene(doc, fileLabel);
}

// Only records the request. If several come in one frame, the last one wins.
void World::LoadScene(std::string_view name) { mPendingScene = std::string(name); }

void World::ChangeScene() {
    std::string next = std::move(mPendingScene);
    // Cleared before any callback runs, so a LoadScene call made while unloading or loading is
    // kept as a new request for the end of the next frame. A moved-from string is not guaranteed
    // to be empty.
    mPendingScene.clear();
    for (auto* s : mSubsystems) s->BeforeSceneUnload(*this);
    for (auto* root : RootObjects())
        if (!root->mKeepAcrossScenes) DestroyNow(*root);
    // The old objects are freed before the new scene is created, so the two never share mObjects.
    CollectDestroyed();
    // Drops entries of destroyed behaviours; those of surviving objects stay, and their Start
    // still runs.
    mPendingStarts.erase(std::remove_if(mPendingStarts.begin(), mPendingStarts.end(), [](auto& r) { return !r; }),
                         mPendingStarts.end());
    LoadSceneNow(next);
}

// ---- frame --------------------------------------------------------------------------------------

void World::RunPendingStarts() {
    while (!mPendingStarts.empty()) {
        std::vector<Ref<Behaviour>> batch;
        // Start may enable or create other behaviours, which go into the now empty queue. The
        // outer loop takes them in the same call, so they too start before this frame's Update.
        batch.swap(mPendingStarts);
        for (auto& r : batch) {
            Behaviour* b = r.get();
            if (!b) continue;
            // Cleared before the checks, so a behaviour skipped for being disabled can be queued
            // again later.
            b->mStartQueued = false;
            if (b->mStarted) continue;
            if (!b->mEnabledCalled) continue;  // queued again when it is enabled
            b->mStarted = true;
            // Listed before Start runs: if Start disables the behaviour, DispatchDisable takes it
            // off again, whereas listing it afterwards would put a disabled behaviour back.
            ListRunning(*b);
            b->Start();
        }
    }
}

void World::RunFixedSteps(float dt) {
    mFixedAccumulator += dt;
    const float step = mTime.fixedDeltaTime;
    float frameDelta = mTime.deltaTime;
    auto onError = [](const std::string&, std::exception_ptr) {};
    // Leftover time carries over to the next frame. With a step of 0.02 and frames of 1/60, the
    // first frame runs no step (0.0167), the second runs one and keeps 0.0133, and the sixth
    // reaches 0.02 and ends near 0. The 1e-9 keeps rounding from delaying such a step by a frame.
    while (mFixedAccumulator + 1e-9 >= step) {
        mFixedAccumulator -= step;
        mTime.inFixedStep = true;
        // Code called during a fixed step reads the step length as deltaTime; the frame's own
        // value is put back after the loop.
        mTime.deltaTime = step;
        mTime.fixedTime += step;
        // The bound is taken before the walk. With 5 behaviours created it is 6, and the next one
        // created gets order 6, so newcomers can be told apart from those that were there.
        mFixedUpdaters.Walk(mBehavioursCreated + 1, [this](Behaviour& b) {
            b.FixedUpdate();
            // ListRunning keeps out behaviours with this bit, so finding it here means it was set
            // after listing. The behaviour then leaves this loop.
            if (b.mMissingHooks & Behaviour::kNoFixedUpdate) mFixedUpdaters.Remove(b.mOrder);
        });
        for (auto* s : mSubsystems) s->FixedStep(*this, step);
        mSequencers.Walk(mBehavioursCreated + 1, [this](Behaviour& b) {
            if (!b.mSequences.Empty())
                b.mSequences.TickFixed([this, &b](const std::string& nm, std::exception_ptr e) {
                    ReportSequenceError(b, nm, e);
                });
        });
        (void)onError;
        mTime.inFixedStep = false;
    }
    mTime.deltaTime = frameDelta;
}

void World::RunSequences() {
    // Taken once, so a sequence that changes the time values does not alter what later ones
    // receive this frame.
    SequenceTime st{mTime.deltaTime, mTime.unscaledDeltaTime};
    mSequencers.Walk(mBehavioursCreated + 1, [this, &st](Behaviour& b) {
        if (!b.mSequences.Empty())
            b.mSequences.Tick(st, [this, &b](const std::string& nm, std::exception_ptr e) { ReportSequenceError(b, nm, e); });
    });
}

void World::Step(float realDt) {
    // Written as a negated comparison so that NaN becomes 0 as well as negative values.
    if (!(realDt >= 0)) realDt = 0;
    mInFrame = true;
    mTime.unscaledDeltaTime = realDt;
    // The clamp comes before the scale and touches game time only. With realDt 2, a maximum of 0.1
    // and timeScale 0.5, deltaTime is 0.05 while unscaledTime advances by 2. It also limits how
    // many fixed steps a long frame can cause.
    float clamped = std::min(realDt, mTime.maximumDeltaTime);
    mTime.deltaTime = clamped * mTime.timeScale;
    mTime.time += mTime.deltaTime;
    mTime.unscaledTime += realDt;
    mTime.realtimeSinceStartup += realDt;
    mTime.frameCount++;
    mClock->Advance(realDt);

    // Comes before the fixed steps and Update, so a behaviour enabled during the last frame has
    // its Start before its first hook. One enabled later in this frame waits for the next.
    RunPendingStarts();
    RunFixedSteps(mTime.deltaTime);

    mUpdaters.Walk(mBehavioursCreated + 1, [this](Behaviour& b) {
        b.Update();
        if (b.mMissingHooks & Behaviour::kNoUpdate) mUpdaters.Remove(b.mOrder);
    });
    RunSequences();
    // Two separate loops, so every subsystem has finished its tweens before the first one
    // animates.
    for (auto* s : mSubsystems) s->LateFrame(*this, FramePhase::Tweens);
    for (auto* s : mSubsystems) s->LateFrame(*this, FramePhase::Animation);
    mLateUpdaters.Walk(mBehavioursCreated + 1, [this](Behaviour& b) {
        b.LateUpdate();
        if (b.mMissingHooks & Behaviour::kNoLateUpdate) mLateUpdaters.Remove(b.mOrder);
    });
    for (auto* s : mSubsystems) s->Render(*this);
    EndOfFrame();
    mInFrame = false;
}

void World::EndOfFrame() {
    // Destruction can cause more (OnDestroy destroying others): drain until quiet.
    while (!mDestroyQueue.empty() || !mComponentDestroyQueue.empty()) {
        // Moved out first, because the callbacks below may queue more and must not grow the list
        // being walked; the outer loop picks up the additions.
        auto comps = std::move(mComponentDestroyQueue);
        mComponentDestroyQueue.clear();
        for (auto& r : comps)
            if (r) DestroyComponentNow(*r);
        auto objs = std::move(mDestroyQueue);
        mDestroyQueue.clear();
        for (auto& r : objs)
            if (r) DestroyNow(*r);
    }
    CollectDestroyed();
    // Last, so the destructions asked for in this frame are finished before the old scene is
    // unloaded.
    if (!mPendingScene.empty()) ChangeScene();
}

void World::RunFor(float seconds, float realDt) {
    // The small margin avoids an extra frame when the summed time falls just short through
    // rounding.
    double end = mTime.time + seconds - 1e-9;
    int guard = 0;
    while (mTime.time < end && guard++ < 10000000) {
        Step(realDt);
        // With time stopped the end would never come, so a single frame runs. The guard in the
        // loop condition ends other stalls, such as a realDt of 0.
        if (mTime.timeScale <= 0) break;
    }
}

void World::RunFrames(int frames, float realDt) {
    for (int i = 0; i < frames; ++i) Step(realDt);
}

void World::SetApplicationPaused(bool paused) {
    if (paused == mPaused) return;
    mPaused = paused;
    for (auto* s : mSubsystems) s->ApplicationPause(*this, paused);
    // The count is fixed up front, so behaviours created by a callback are not called. Indexing
    // stays valid when mBehaviours grows.
    size_t n = mBehaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = mBehaviours[i];
        // The entry is null if a callback destroyed that behaviour. Being enabled is enough here;
        // its Start may not have run yet.
        if (b && b->mEnabledCalled) b->OnApplicationPause(paused);
    }
}

void World::NotifyApplicationQuit() {
    if (mQuitNotified) return;
    // Set before the callbacks, so one that calls this method again returns at once.
    mQuitNotified = true;
    size_t n = mBehaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = mBehaviours[i];
        if (b && b->mEnabledCalled) b->OnApplicationQuit();
    }
}

}  // namespace engine
