// Pins: the fall rules, one report per fall, the hit report, gold draws, re-arrangement and the
// manager's order of sets.
#include <gtest/gtest.h>

#include "actor_test_support.h"
#include "engine/core/scene_loader.h"
#include "engine/render/mesh_filter.h"
#include "game/actors/pin.h"
#include "game/actors/pin_manager.h"
#include "game/actors/pin_point.h"
#include "game/actors/pins.h"

using namespace engine;
using actortest::ActorWorld;
using game::Pin;
using game::PinManager;

namespace {

// The order goes in as an override on the set's Pins component, so sets made from one template can
// differ in it.
Json PinSet(const std::string& name, int order, Vector3 at) {
    return Json{{"template", "Prefab/Pin/PinSet"},
                {"name", name},
                {"transform", {{"position", {at.x, at.y, at.z}}}},
                {"overrides", {{".", {{"Pins", {{"lookDownCameraOrder", order}}}}}}}};
}

// Sets at the given orders, then the manager (created after them, as in a stage scene).
void LoadSets(ActorWorld& w, const std::vector<std::pair<std::string, int>>& sets) {
    Json objects = Json::array();
    float x = 0;
    // x grows before it is used, so the sets stand at x = 5, 10, 15 and so on, all at z = 10, and
    // their pins don't touch each other.
    for (auto& [n, o] : sets) objects.push_back(PinSet(n, o, {x += 5, 0, 10}));
    objects.push_back({{"name", "PinManager"}, {"components", {{{"type", "PinManager"}}}}});
    ASSERT_TRUE(w->LoadSceneFromJson(Json{{"objects", objects}}, "pins-test"));
    ASSERT_EQ(w.ErrorCount(), 0);
}

// Walks the set's direct children and keeps those with a PinPoint that has made its pin, so a
// child such as the zoom camera is skipped. The result follows child order, which lets tests pick
// a pin by index. The named set must exist, as the lookup is used unchecked.
std::vector<Pin*> PinsOf(ActorWorld& w, const std::string& set) {
    std::vector<Pin*> out;
    for (auto* c : w->Find(set)->transform().children())
        if (auto* p = c->gameObject().GetComponent<game::PinPoint>(); p && p->GetPin())
            out.push_back(p->GetPin());
    return out;
}

// The limit itself still stands: 45 is up, 45.5 is down. Angles wrap, so 315 counts as a tilt of
// 45 the other way and stands, while 314.5 is a tilt of 45.5 and falls.
TEST(PinRules, TiltAboutXOrZBeyondStandAngleIsDownSpinAboutYIsNot) {
    struct Case {
        Vector3 euler;
        bool down;
    } cases[] = {
        {{45, 0, 0}, false},  {{0, 0, 45}, false},    {{45.5f, 0, 0}, true}, {{0, 0, 45.5f}, true},
        {{315, 0, 0}, false}, {{314.5f, 0, 0}, true}, {{0, 170, 0}, false},  {{0, 359, 0}, false},
        {{90, 0, 0}, true},   {{0, 0, 270}, true},
    };
    for (auto& c : cases) {
        // A new world for each case, since a fallen pin stays down and its report would carry over
        // into the next count.
        ActorWorld w;
        LoadSets(w, {{"Set", 0}});
        Pin* pin = PinsOf(w, "Set")[0];
        w->Step(1.0f / 60);
        pin->transform().SetLocalRotation(quat::Euler(c.euler));
        w->Step(1.0f / 60);
        EXPECT_EQ(!pin->IsAlive(), c.down) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        EXPECT_EQ(w.Count("pindown"), c.down ? 1 : 0);
    }
    // The answer follows the stand angle and the rotation, asked again and again in between.
    ActorWorld w;
    LoadSets(w, {{"Set", 0}});
    Pin* pin = PinsOf(w, "Set")[0];
    pin->transform().SetLocalRotation(quat::Euler({30, 0, 0}));
    EXPECT_FALSE(pin->IsLying());
    // Asked twice with nothing changed, so that an answer kept from the first call would show up
    // as wrong once the angle or the rotation changes below.
    EXPECT_FALSE(pin->IsLying());
    // The rotation stays at 30 degrees while the limit moves: 30 is beyond 20, so the pin lies,
    // and within 45, so it stands again. No frame runs in between, so IsLying has to work from the
    // current values.
    pin->standAngle = 20;
    EXPECT_TRUE(pin->IsLying());
    pin->standAngle = 45;
    EXPECT_FALSE(pin->IsLying());
    pin->transform().SetLocalRotation(quat::Euler({50, 0, 0}));
    EXPECT_TRUE(pin->IsLying());
}

// Distance counts against a pin only while it is off the lane. There 0.15 is already down and
// 0.149 is not, whereas a slide of 0.5 on the lane leaves it up.
TEST(PinRules, OffTheLaneAPinIsDownOncePinDownFarFromItsSpot) {
    struct Case {
        Vector3 offset;
        bool onLane;
        bool down;
    } cases[] = {
        {{0, 0, 0.5f}, true, false},   // slid upright along the lane
        {{0, 0.15f, 0}, false, true},  // lifted off it
        {{0, 0.149f, 0}, false, false},
        {{0.3f, 0, 0.3f}, true, false},
    };
    for (auto& c : cases) {
        EXPECT_EQ(Pin::IsOffSpot(c.offset, c.onLane, 0.15f), c.down) << c.offset.y;
    }
}

// The limit is inclusive, as 1 against 1 is a hit. The sign matters, so -3 on both axes is none,
// and vertical speed is ignored however large.
TEST(PinRules, HitIsReportedForSignedXOrZVelocityAtTheMagnitude) {
    EXPECT_TRUE(Pin::IsHit({1, 0, 0}, 1));
    EXPECT_TRUE(Pin::IsHit({0, 0, 1.5f}, 1));
    EXPECT_FALSE(Pin::IsHit({-3, 0, -3}, 1));
    EXPECT_FALSE(Pin::IsHit({0, 5, 0}, 1));
}

TEST(Pins, AFallPostsOnePinDownWithItsCoinsAndScoringHoldsTheWatch) {
    ActorWorld w;
    LoadSets(w, {{"Set", 0}});
    auto pins = PinsOf(w, "Set");
    // Fatal on purpose: the indexes below, and the event positions worked out from ten pins, rest
    // on this size.
    ASSERT_EQ(pins.size(), 10u);
    w->Step(1.0f / 60);
    EXPECT_EQ(w.Count("pinentry"), 10);
    EXPECT_EQ(w.Count("pinreset"), 10);

    // Tipped and flown off in the same frame: one report.
    pins[0]->transform().SetLocalRotation(quat::Euler(80, 0, 0));
    pins[0]->transform().SetLocalPosition({0, 1, 0});
    // A gold pin pays its gold coins.
    pins[1]->ChageGoldPin(true);
    pins[1]->transform().SetLocalRotation(quat::Euler(0, 0, 60));
    w->RunFrames(3);
    ASSERT_EQ(w.Count("pindown"), 2);
    // Ten entries and ten resets fill events 0 to 19, so the first fall is event 20 and the gold
    // pin's is 21. An extra event posted earlier would shift both.
    EXPECT_EQ(w.events[20].coin, 1);
    EXPECT_FALSE(w.events[20].isGold);
    EXPECT_EQ(w.events[21].coin, 10);
    EXPECT_TRUE(w.events[21].isGold);

    // While the stage scores, a pin that tips is not reported; it is once scoring ends.
    w.stage->isResult = true;
    // The pin stays tipped through the three held frames, so the single step after isResult clears
    // is enough to report it.
    pins[2]->transform().SetLocalRotation(quat::Euler(90, 0, 0));
    w->RunFrames(3);
    EXPECT_EQ(w.Count("pindown"), 2);
    w.stage->isResult = false;
    w->Step(1.0f / 60);
    EXPECT_EQ(w.Count("pindown"), 3);
}

TEST(Pins, ReArrangementHidesFallenPinsKeepsCountsAndDropsTheZoomTriggerOfAnEmptySet) {
    ActorWorld w;
    LoadSets(w, {{"A", 0}, {"B", 1}});
    auto* pm = PinManager::Find(*w);
    ASSERT_NE(pm, nullptr);
    // Two sets of ten pins; the manager has these totals right after loading, before any frame has
    // run.
    EXPECT_EQ(pm->MaxPin(), 20);
    EXPECT_EQ(pm->MaxPins(), 2);
    w->Step(1.0f / 60);
    auto a = PinsOf(w, "A");
    auto b = PinsOf(w, "B");
    a[3]->transform().SetLocalRotation(quat::Euler(90, 0, 0));
    a[4]->transform().SetLocalRotation(quat::Euler(90, 0, 0));
    a[5]->transform().SetLocalPosition({0.05f, 0, 0.02f});  // nudged, still standing
    // Tips all ten pins of B, leaving it empty, while A keeps 10 - 2 = 8 standing.
    for (auto* p : b) p->transform().SetLocalRotation(quat::Euler(0, 0, 90));
    w->Step(1.0f / 60);
    EXPECT_EQ(pm->AliveCount(0), 8);
    EXPECT_EQ(pm->AliveCount(1), 0);

    // Remembers how many events there are, so that any event posted by the re-arrangement would
    // show.
    size_t posted = w.events.size();
    pm->ArrangementPins();
    EXPECT_EQ(w.events.size(), posted);  // no event, no count change
    EXPECT_EQ(pm->AliveCount(0), 8);
    EXPECT_FALSE(a[3]->gameObject().activeInHierarchy());
    EXPECT_TRUE(a[5]->gameObject().activeInHierarchy());
    // Zero in local space is the pin's own spot, so the nudged pin has been put back exactly.
    EXPECT_EQ(a[5]->transform().localPosition(), vec::zero);
    EXPECT_TRUE(w->Find("A")->GetComponent<game::Pins>()->BoxColliderEnabled());
    EXPECT_FALSE(w->Find("B")->GetComponent<game::Pins>()->BoxColliderEnabled());

    pm->ResetPins();
    // The first step posted 20 resets and this call posts 20 more, one a pin, including the two
    // that were hidden.
    EXPECT_EQ(w.Count("pinreset"), 40);
    EXPECT_TRUE(a[3]->gameObject().activeInHierarchy());
    EXPECT_TRUE(a[3]->IsAlive());
    EXPECT_EQ(pm->AliveCount(1), 10);
    EXPECT_TRUE(w->Find("B")->GetComponent<game::Pins>()->BoxColliderEnabled());
}

// With one set, 0 is the one valid index; -1 and 1 test the values just outside it on either side.
TEST(Pins, OutOfRangeSetIndexIsAnError) {
    ActorWorld w;
    LoadSets(w, {{"A", 0}});
    auto* pm = PinManager::Find(*w);
    for (int i : {-1, 1, 7}) {
        // Cleared on each pass, so the two errors counted below are one from AliveCount and one
        // from GetPins for this index alone.
        w->log().ClearCaptured();
        EXPECT_EQ(pm->AliveCount(i), 0);
        EXPECT_EQ(pm->GetPins(i), nullptr);
        EXPECT_EQ(w.ErrorCount(), 2);
        EXPECT_TRUE(w.Logged("index arraySize over"));
    }
}

// Each order that occurs twice is split up in the scene, so a sort that doesn't keep ties in place
// could swap A1 with A2 or B1 with B2.
TEST(Pins, SetsAreOrderedByLookDownOrderKeepingSceneOrderOnTies) {
    ActorWorld w;
    LoadSets(w, {{"C", 2}, {"A1", 0}, {"B1", 1}, {"A2", 0}, {"B2", 1}});
    auto* pm = PinManager::Find(*w);
    std::vector<std::string> names;
    for (int i = 0; i < pm->MaxPins(); ++i) names.push_back(pm->GetPins(i)->name);
    EXPECT_EQ(names, (std::vector<std::string>{"A1", "A2", "B1", "B2", "C"}));
}

TEST(Pins, GoldDrawNeverAtZeroAndAfterEveryResetAtHundredUnlessTheZoomCameraIsDrawn) {
    for (int percent : {0, 100}) {
        // A fixed seed makes the 200 draws repeat from run to run, so the bounds below can't fail
        // by chance.
        ActorWorld w(11);
        LoadSets(w, {{"A", 0}, {"B", 1}});
        w.stage->goldPinRandom = percent;
        auto* pm = PinManager::Find(*w);
        w->Step(1.0f / 60);
        int withGold = 0, draws = 200;
        for (int i = 0; i < draws; ++i) {
            pm->ResetPins();
            pm->ChangeGoldPins();
            int gold = 0;
            for (auto* s : {"A", "B"})
                for (auto* p : PinsOf(w, s)) {
                    gold += p->IsGold();
                    // The model wears the look of the pin's state.
                    auto* r = p->pinModel->GetComponent<engine::MeshRenderer>();
                    ASSERT_EQ(r->sharedMaterial()->assetPath,
                              p->IsGold() ? p->goldMaterial : p->normalMaterial);
                }
            // Summed over both sets: a draw gives at most one gold pin in the whole stage, not one
            // per set. It also shows that gold from the previous round does not pile up.
            ASSERT_LE(gold, 1);
            withGold += gold;
        }
        if (percent == 0) {
            EXPECT_EQ(withGold, 0);
        } else {
            // 10 of a set's 11 children are spots: about 1 in 11 draws lands on the camera.
            EXPECT_GT(withGold, draws * 80 / 100);
            EXPECT_LT(withGold, draws);
        }
    }
}

TEST(PinPoint, CreatesItsPinAtTheSpotAndRemovesThePlaceholder) {
    ActorWorld w;
    Json scene = Json::parse(R"({"objects": [
      {"name": "Spot", "transform": {"position": [1, 0, -3]},
       "components": [{"type": "PinPoint", "pinType": "Big", "positionPin": "Spot/Marker"}],
       "children": [{"name": "Marker"}]}]})");
    ASSERT_TRUE(w->LoadSceneFromJson(scene, "spot"));
    auto* spot = w->Find("Spot")->GetComponent<game::PinPoint>();
    // No frame has run yet, so the pin must already exist when loading ends.
    ASSERT_NE(spot->PinMain(), nullptr);
    EXPECT_EQ(spot->PinMain()->name, "PinBig");
    EXPECT_EQ(spot->PinMain()->transform().localPosition(), vec::zero);
    EXPECT_TRUE(w.Logged("create pin path:Prefab/Pin/PinBig"));
    // The marker is looked for after a step, which gives its removal a frame to take effect.
    w->Step(1.0f / 60);
    EXPECT_EQ(w->Find("Spot/Marker"), nullptr);
}

}  // namespace

// ---- on real physics ----

#include "engine/physics/rigidbody.h"
#include "lane_scene.h"

namespace {

TEST(PinsOnALane, PinsAtRestNeitherCreepNorSinkNorFall) {
    actortest::LaneScene s("Bawling", 1, true);
    s.w->RunFor(5.0f);
    EXPECT_EQ(s.w.Count("pindown"), 0);
    for (auto* p : s.w->FindObjectsOfType<Pin>()) {
        // Local position is measured from the pin's spot, so its length is the total drift over
        // the five seconds, sideways and downwards alike.
        EXPECT_LT(glm::length(p->transform().localPosition()), 1e-3f);
        EXPECT_LT(Angle(p->transform().up(), vec::up), 0.5f);
        EXPECT_TRUE(p->IsSleep());
    }
    EXPECT_FALSE(s.pins->SerchMovePins(false));
}

TEST(PinsOnALane, APinLiftedOffTheLaneIsDown) {
    actortest::LaneScene s("Bawling", 1, true);
    s.w->RunFrames(10);
    auto pins = s.w->FindObjectsOfType<Pin>();
    auto* lifted = pins[9]->GetComponent<Rigidbody>();
    lifted->WakeUp();
    s.w->RunFrames(5);  // awake, it touches the lane
    ASSERT_TRUE(pins[9]->IsHitLane());
    // Without gravity the pin stays where it is put. It is moved straight up and not turned, so it
    // goes down by its distance from the spot and not by tilt.
    lifted->useGravity = false;
    lifted->SetPosition(lifted->position() + Vector3(0, 0.15f, 0));
    s.w->RunFrames(5);
    EXPECT_FALSE(pins[9]->IsHitLane());
    EXPECT_FALSE(pins[9]->IsAlive());
    EXPECT_EQ(s.w.Count("pindown"), 1);
}

TEST(PinsOnALane, AHitIsReportedOnceForMotionAlongPlusXOrZ) {
    struct Case {
        Vector3 v;
        bool reported;
    } cases[] = {{{1, 0, 0}, true}, {{0, 0, 1.2f}, true}, {{-3, 0, -3}, false}};
    for (auto& c : cases) {
        actortest::LaneScene s("Bawling", 1, true);
        s.w->RunFrames(5);
        auto* pin = s.w->FindObjectOfType<Pin>();
        pin->GetComponent<Rigidbody>()->SetVelocity(c.v);
        // Called by hand before the next physics step, as friction could take a speed of exactly 1
        // below the limit. The ten frames that follow would reveal a second report.
        pin->Update();  // the watch reads the velocity it was given
        s.w->RunFrames(10);
        EXPECT_EQ(s.w.Count("pinhitobject"), c.reported ? 1 : 0) << c.v.x << "," << c.v.z;
    }
}

TEST(PinsOnALane, TheBallsPushDependsOnTheSlot) {
    float pushed[3];
    for (int slot = 0; slot < 3; ++slot) {
        // The same seed for each slot, so the ball type is the one thing that differs between the
        // three pushes.
        actortest::LaneScene s("Bawling", 4, true);
        s.w.stage->currentBallType = game::BallParamType(slot);
        s.w->RunFrames(5);
        Pin* head = s.w->FindObjectOfType<Pin>();
        auto* rb = head->GetComponent<Rigidbody>();
        head->randForce = 1;  // no random factor
        // The ball arrives in the pin's trigger from straight in front.
        s.ball->transform().SetParent(nullptr);
        s.ball->GetComponent<Rigidbody>()->SetPosition(rb->position() + Vector3(0, 0.14f, -0.19f));
        // A throw with no speed, so the ball adds no run-up of its own to the push being compared.
        s.ball->Shot({0, 0, 0});
        s.w->RunFrames(4);
        pushed[slot] = rb->velocity().z;
    }
    EXPECT_GT(pushed[0], 0.1f);
    EXPECT_GT(pushed[1], pushed[0] * 1.3f);  // Power pushes harder
    EXPECT_NEAR(pushed[2], pushed[0], 0.05f);
}

}  // namespace

namespace {

TEST(PinsOnALane, TheBallEnteringASetsBoxSwitchesToItsZoomCamera) {
    actortest::LaneScene s("Bawling", 1, true);
    s.w->RunFrames(5);
    auto* set = s.w->Find("Pins")->GetComponent<game::Pins>();
    ASSERT_TRUE(set->BoxColliderEnabled());
    s.ball->transform().SetParent(nullptr);
    s.ball->Shot({0, 0, s.ball->PowerRate()});
    // Stops at the first frame with the zoom camera on, or after five seconds. The ball's position
    // checked below is therefore where it was when the switch happened.
    for (int i = 0; i < 300 && !s.w.stage->pinZoomCameraActive; ++i) s.w->Step(1.0f / 60);
    EXPECT_TRUE(s.w.stage->pinZoomCameraActive);
    // Compares the camera object itself, so switching to some other camera would not pass.
    EXPECT_EQ(s.w.stage->pinZoomCamera, set->pinZoomCamera.get());
    EXPECT_GT(s.ball->transform().position().z, 11.0f);  // at the set, not before
}

}  // namespace
