/*
 * Runs set-wide operations on the scene's pins by walking from set to spot to pin: a set's
 * children that carry a PinPoint lead to a Pin. Awake builds the sorted list and the counts that
 * the other methods work from, so it has to run before them. ArrangementPins hides fallen pins and
 * puts the standing ones back on their spots, while ResetPins shows and resets them all.
 */
#include "game/actors/pin_manager.h"

#include <algorithm>
#include <memory>

#include "engine/core/world.h"
#include "game/actors/actor_hub.h"
#include "game/actors/pin.h"
#include "game/actors/pin_point.h"
#include "game/actors/pins.h"

namespace game {

template <class F>
void PinManager::ForEachPin(engine::GameObject& set, F&& f) {
    for (auto* child : set.transform().children()) {
        auto* point = child->gameObject().GetComponent<PinPoint>();
        if (!point) continue;  // the zoom camera
        if (Pin* pin = point->GetPin()) f(*pin);
    }
}

namespace {
// The scene's manager, kept while it lives: the ball asks for it every frame.
struct PinManagerCache final : engine::Service {
    engine::Ref<PinManager> found;
    int64_t searchedFrame = -1;
};
}  // namespace

PinManager* PinManager::Find(engine::World& w) {
    auto* cache = w.Get<PinManagerCache>();
    if (!cache) cache = &w.Add(std::make_unique<PinManagerCache>());
    if (cache->found && cache->found->gameObject().activeInHierarchy() &&
        !cache->found->gameObject().IsDestroyPending())
        return cache->found.get();
    // None, or one that went away or was deactivated: search again, at most once a frame.
    if (cache->searchedFrame != w.time().frameCount) {
        cache->searchedFrame = w.time().frameCount;
        cache->found = engine::Ref<PinManager>(w.FindObjectOfType<PinManager>());
    }
    return cache->found.get();
}

void PinManager::Awake() {
    std::vector<Pins*> sets = world().FindObjectsOfType<Pins>();
    // A stable sort keeps sets of equal order in the sequence the search returned them. The
    // position in this list is the index that AliveCount and GetPins take.
    std::stable_sort(sets.begin(), sets.end(),
                     [](Pins* a, Pins* b) { return a->lookDownCameraOrder < b->lookDownCameraOrder; });
    mPins.clear();
    mMaxPin = 0;
    for (Pins* s : sets) {
        mPins.emplace_back(&s->gameObject());
        // Counts spots, not pins: a spot whose GetPin gives null still adds one.
        for (auto* child : s->transform().children())
            if (child->gameObject().GetComponent<PinPoint>()) ++mMaxPin;
    }
    mMaxPins = int(mPins.size());
}

// Hidden pins are skipped, and fallen ones too unless dedSerchFlg is set. The log latch opens
// again only after a full walk finds nothing moving, so each spell of movement is logged once.
bool PinManager::SerchMovePins(bool dedSerchFlg) {
    for (auto& set : mPins) {
        if (!set) continue;
        for (auto* child : set->transform().children()) {
            auto* point = child->gameObject().GetComponent<PinPoint>();
            if (!point) continue;
            Pin* pin = point->GetPin();
            if (!pin || !pin->gameObject().activeInHierarchy()) continue;
            if (!dedSerchFlg && !pin->IsAlive()) continue;
            if (!pin->IsSleep()) {
                // Asked every frame while the ball waits: said when the pins start moving, not
                // on each frame they go on moving.
                if (!mReportedMoving) world().log().Info("Pin Not Sleep");
                mReportedMoving = true;
                return true;
            }
        }
    }
    mReportedMoving = false;
    return false;
}

int PinManager::AliveCount(int index) {
    if (index < 0 || index >= mMaxPins || !mPins[index]) {
        world().log().Error("index arraySize over");
        return 0;
    }
    engine::GameObject& set = *mPins[index];
    // The 1 taken off is the child that is no spot, the zoom camera, so the result relies on there
    // being exactly one. Ten pins and a camera make 11 children; with three pins down the count
    // goes 10, 9, 8, 7.
    int count = set.transform().childCount() - 1;
    ForEachPin(set, [&](Pin& p) {
        if (!p.IsAlive()) --count;
    });
    return count;
}

engine::GameObject* PinManager::GetPins(int index) {
    if (index < 0 || index >= mMaxPins) {
        world().log().Error("index arraySize over");
        return nullptr;
    }
    return mPins[index].get();
}

void PinManager::ResetPins() {
    for (auto& set : mPins) {
        if (!set) continue;
        ForEachPin(*set, [](Pin& p) {
            p.gameObject().SetActive(true);
            p.Reset();
        });
        // Brings back the box collider that ArrangementPins switches off for an emptied set.
        if (auto* s = set->GetComponent<Pins>(); s && s->isZoomCamera) s->EnabledBoxCollider(true);
    }
}

void PinManager::ArrangementPins() {
    for (auto& set : mPins) {
        if (!set) continue;
        // Same arithmetic as AliveCount: 11 children give 10, and ten fallen pins bring it to 0,
        // which switches the set's box collider off below.
        int remaining = set->transform().childCount() - 1;
        ForEachPin(*set, [&](Pin& p) {
            if (p.IsAlive()) {
                // ResetPosition and not Reset: a standing pin keeps its gold look and posts no
                // reset event.
                p.ResetPosition();
            } else {
                p.gameObject().SetActive(false);
                --remaining;
            }
        });
        if (remaining == 0)
            if (auto* s = set->GetComponent<Pins>()) s->EnabledBoxCollider(false);
    }
}

int PinManager::CountLyingPins() const {
    int n = 0;
    for (auto& set : mPins)
        if (set) ForEachPin(*set, [&](Pin& p) { n += p.gameObject().activeInHierarchy() && p.IsLying(); });
    return n;
}

int PinManager::DownLyingPins() {
    int n = 0;
    for (auto& set : mPins) {
        if (!set) continue;
        ForEachPin(*set, [&](Pin& p) {
            if (!p.gameObject().activeInHierarchy() || !p.IsLying()) return;
            // PinDown clears the alive flag that IsLying needs, so a second call does not count
            // the same pin again until it is reset.
            p.PinDown();
            ++n;
        });
    }
    return n;
}

// Stricter about rest than SerchMovePins. With the default limits, a pin sliding at 0.3 m/s
// without turning passes IsSleep, since one low speed is enough there, but counts as moving here
// because 0.3 is above 0.2. Fallen pins count too.
bool PinManager::AnyPinTipping() const {
    bool tipping = false;
    for (auto& set : mPins)
        if (set) ForEachPin(*set, [&](Pin& p) { tipping |= p.gameObject().activeInHierarchy() && p.IsMoving(); });
    return tipping;
}

void PinManager::ChangeGoldPins() {
    int p = hub::GoldPinRandom(world());
    if (p == 0 || mMaxPins == 0) return;
    auto& rnd = world().random();
    int r = rnd.Range(0, 101);
    // The upper bound of Range is exclusive, as the index draw below needs, so r runs from 0 to
    // 100. With p = 30 the rolls 0 to 30 go on. A p of 0 has to be caught earlier, because a roll
    // of 0 would pass this test.
    if (r > p) return;
    engine::GameObject* set = mPins[rnd.Range(0, mMaxPins)].get();
    if (!set || set->transform().childCount() == 0) return;
    engine::Transform* child = set->transform().GetChild(rnd.Range(0, set->transform().childCount()));
    if (auto* point = child->gameObject().GetComponent<PinPoint>())
        if (Pin* pin = point->GetPin()) pin->ChageGoldPin(true);
}

void PinManager::SetKinematicAllPins(bool kinematic_flg) {
    world().log().Info("SetKinematicAllPins");
    for (auto& set : mPins) {
        if (!set) continue;
        for (auto* child : set->transform().children()) {
            auto* point = child->gameObject().GetComponent<PinPoint>();
            if (!point) continue;
            if (Pin* pin = point->GetPin()) {
                world().log().Info("Pin");
                pin->SetKinematic(kinematic_flg);
            } else {
                world().log().Info("NotPin");
            }
        }
    }
}

// Walks the manager's own list and picks out the targets, so a set passed in that Awake did not
// find is left as it is.
void PinManager::SetKinematicPins(const std::vector<Pins*>& targetPins, bool kinematic_flg) {
    for (auto& set : mPins) {
        if (!set) continue;
        auto* s = set->GetComponent<Pins>();
        if (std::find(targetPins.begin(), targetPins.end(), s) == targetPins.end()) continue;
        for (auto* child : set->transform().children()) {
            if (!child->gameObject().GetComponent<PinPoint>() || child->childCount() == 0) continue;
            if (auto* pin = child->GetChild(0)->gameObject().GetComponent<Pin>()) {
                // Letting go of a carried pin also starts its two-step countdown, after which
                // Pin::FixedUpdate zeroes the speed it kept from the carrier.
                pin->SetKinematic(kinematic_flg);
                pin->WakeUp();
            }
        }
    }
}

void PinManager::Reflect(engine::TypeInfo<PinManager>& t) {
    t.Method("ResetPins", &PinManager::ResetPins);
    t.Method("ArrangementPins", &PinManager::ArrangementPins);
    t.Method("ChangeGoldPins", &PinManager::ChangeGoldPins);
    t.Method("SetKinematicAllPins", &PinManager::SetKinematicAllPins);
}

}  // namespace game

using game::PinManager;
ENGINE_REGISTER_COMPONENT(PinManager);
