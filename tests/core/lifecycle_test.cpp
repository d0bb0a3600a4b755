// Lifecycle order, references after destruction, messages.
#include <gtest/gtest.h>

#include "recorder.h"

using namespace engine;
using coretest::J;

namespace {

const char* kTwoObjects = R"({"objects": [
  {"name": "A", "components": [{"type": "Recorder"}, {"type": "Recorder", "label": "A2"}]},
  {"name": "B", "components": [{"type": "Recorder", "other": "A"}],
   "children": [{"name": "C", "active": false, "components": [{"type": "Recorder"}]}]}
]})";

TEST(Lifecycle, LoadRunsAwakeAndEnableInFileOrderThenStartBeforeFirstUpdate) {
    coretest::TempAssets assets;
    auto w = coretest::MakeWorld(assets);
    ASSERT_TRUE(w->LoadSceneFromJson(Json::parse(kTwoObjects), "test"));
    EXPECT_EQ(J(*w).lines, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A2.Awake", "A2.OnEnable", "B.Awake",
                                                       "B.OnEnable"}));
    // References were resolved before any Awake ran.
    auto* b = w->Find("B")->GetComponent<coretest::Recorder>();
    EXPECT_EQ(b->other.get(), w->Find("A"));
    J(*w).lines.clear();
    w->Step(1.0f / 60);
    EXPECT_EQ(J(*w).lines, (std::vector<std::string>{"A.Start", "A2.Start", "B.Start"}));
    // C stays asleep until it is first activated, then gets everything at once.
    J(*w).lines.clear();
    Transform* c = w->Find("B")->transform().Find("C");
    ASSERT_NE(c, nullptr);
    c->gameObject().SetActive(true);
    EXPECT_EQ(J(*w).lines, (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
    w->Step(1.0f / 60);
    EXPECT_EQ(J(*w).lines.back(), "C.Start");
}

TEST(Lifecycle, InstantiateInsideStartAwakesAtOnceAndStartsInTheSameFrame) {
    coretest::TempAssets assets;
    assets.Write("Prefab/Child.json", R"({"name": "Spawned", "components": [{"type": "Recorder"}]})");
    auto w = coretest::MakeWorld(assets);
    ASSERT_TRUE(w->LoadSceneFromJson(
        Json::parse(R"({"objects": [{"name": "Spawner", "components": [{"type": "Recorder", "spawnInStart": "Prefab/Child"}]},
                                    {"name": "Later", "components": [{"type": "Recorder", "logUpdates": true}]}]})"),
        "test"));
    J(*w).lines.clear();
    w->Step(1.0f / 60);
    EXPECT_EQ(J(*w).lines, (std::vector<std::string>{"Spawner.Start", "Spawned.Awake", "Spawned.OnEnable",
                                                       "Later.Start", "Spawned.Start", "Later.Update"}));
}

TEST(Lifecycle, DestroyIsDeferredAndRefsReadAsNoneAfterwards) {
    coretest::TempAssets assets;
    auto w = coretest::MakeWorld(assets);
    ASSERT_TRUE(w->LoadSceneFromJson(Json::parse(kTwoObjects), "test"));
    w->Step(1.0f / 60);
    GameObject* b = w->Find("B");
    Ref<GameObject> refB(b);
    Ref<coretest::Recorder> refRec(b->GetComponent<coretest::Recorder>());
    Ref<Transform> refChild(b->transform().Find("C"));
    J(*w).lines.clear();
    w->Destroy(*b);
    EXPECT_TRUE(refB);  // still there until the end of the frame
    w->Step(1.0f / 60);
    EXPECT_FALSE(refB);
    EXPECT_FALSE(refRec);
    EXPECT_FALSE(refChild);
    EXPECT_EQ(refB.get(), nullptr);
    EXPECT_EQ(w->Find("B"), nullptr);
    // C never woke, so only B hears about its end.
    EXPECT_EQ(J(*w).lines, (std::vector<std::string>{"B.OnDisable", "B.OnDestroy"}));
    // A reference field pointing at a destroyed object reads as none too.
    auto* a = w->Find("A")->GetComponent<coretest::Recorder>();
    a->other = refB;
    EXPECT_FALSE(a->other);
}

TEST(Lifecycle, DeactivationCallsOnDisableDownTheHierarchyAndStopsUpdates) {
    coretest::TempAssets assets;
    auto w = coretest::MakeWorld(assets);
    ASSERT_TRUE(w->LoadSceneFromJson(Json::parse(R"({"objects": [
      {"name": "P", "components": [{"type": "Recorder", "logUpdates": true}],
       "children": [{"name": "Q", "components": [{"type": "Recorder", "logUpdates": true}]}]}]})"),
                                     "test"));
    w->Step(1.0f / 60);
    J(*w).lines.clear();
    w->Find("P")->SetActive(false);
    w->Step(1.0f / 60);
    EXPECT_EQ(J(*w).lines, (std::vector<std::string>{"P.OnDisable", "Q.OnDisable"}));
    EXPECT_EQ(w->Find("P"), nullptr);  // Find sees active objects only
    EXPECT_NE(w->FindObjectOfType<coretest::Recorder>(true), nullptr);
}

// In its Update, switches the other behaviours the test names on and off, and makes one.
class Switcher : public Behaviour {
public:
    std::vector<Behaviour*> turnOn, turnOff;
    bool spawn = false;
    void Update() override {
        J(world()).Add("S.Update");
        for (auto* b : turnOn) b->SetEnabled(true);
        for (auto* b : turnOff) b->SetEnabled(false);
        if (spawn) {
            auto& go = world().CreateGameObject("New");
            go.AddComponent<coretest::Recorder>()->logUpdates = true;
        }
    }
};

TEST(Lifecycle, BehavioursSwitchedDuringUpdatesAreUpdatedByWhereTheyStandInCreationOrder) {
    coretest::TempAssets assets;
    auto w = coretest::MakeWorld(assets);
    auto make = [&](const char* name) {
        auto* r = w->CreateGameObject(name).AddComponent<coretest::Recorder>();
        r->logUpdates = true;
        return r;
    };
    auto* before = make("Before");
    auto* s = w->CreateGameObject("S").AddComponent<Switcher>();
    auto* ahead = make("Ahead");
    auto* stopped = make("Stopped");
    w->Step(1.0f / 60);  // every one started
    before->SetEnabled(false);
    ahead->SetEnabled(false);
    s->turnOn = {before, ahead};
    s->turnOff = {stopped};
    s->spawn = true;
    J(*w).lines.clear();
    w->Step(1.0f / 60);
    // Switched on behind the loop: next frame. Ahead of it: this frame. Switched off, or made
    // during the loop: not this frame.
    EXPECT_EQ(J(*w).lines, (std::vector<std::string>{"S.Update", "Before.OnEnable", "Ahead.OnEnable",
                                                       "Stopped.OnDisable", "New.Awake", "New.OnEnable",
                                                       "Ahead.Update"}));
    s->turnOn = s->turnOff = {};
    s->spawn = false;
    J(*w).lines.clear();
    w->Step(1.0f / 60);
    EXPECT_EQ(J(*w).lines, (std::vector<std::string>{"New.Start", "Before.Update", "S.Update", "Ahead.Update",
                                                       "New.Update"}));
}

// Hooks a behaviour type leaves to the defaults are known from the type; an override anywhere
// on the way down, even a private one, counts as present.
class OnlyFixed : public Behaviour {
public:
    void FixedUpdate() override {}
};
class OnlyFixedBelow : public OnlyFixed {};
class PrivateLate : public Behaviour {
    void LateUpdate() override {}
};
class Touching : public Behaviour {
public:
    void OnCollisionEnter(const Collision&) override {}
    void OnTriggerExit(Collider&) override {}
};

TEST(Lifecycle, AbsentHooksAreReadOffTheTypeAndNeverHideAnOverride) {
    using B = Behaviour;
    constexpr uint8_t kAll = B::kNoUpdate | B::kNoFixedUpdate | B::kNoLateUpdate | B::kNoTriggerEnter |
                             B::kNoTriggerStay | B::kNoTriggerExit | B::kNoCollisionEnter | B::kNoCollisionExit;
    EXPECT_EQ(AbsentHooks<OnlyFixed>(), kAll & ~B::kNoFixedUpdate);
    EXPECT_EQ(AbsentHooks<OnlyFixedBelow>(), kAll & ~B::kNoFixedUpdate);
    EXPECT_EQ(AbsentHooks<PrivateLate>(), kAll & ~B::kNoLateUpdate);
    EXPECT_EQ(AbsentHooks<Touching>(), kAll & ~(B::kNoCollisionEnter | B::kNoTriggerExit));
    EXPECT_EQ(AbsentHooks<coretest::Recorder>(), kAll & ~B::kNoUpdate);
    EXPECT_EQ(AbsentHooks<Transform>(), 0);  // not a behaviour
}

TEST(Lifecycle, FindObjectOfTypeFollowsEveryChangeThatCanChangeItsAnswer) {
    coretest::TempAssets assets;
    auto w = coretest::MakeWorld(assets);
    using coretest::Recorder;
    EXPECT_EQ(w->FindObjectOfType<Recorder>(), nullptr);  // none anywhere: kept through what follows
    auto& holder = w->CreateGameObject("Holder");
    holder.SetActive(false);
    auto* r = holder.AddComponent<Recorder>();
    EXPECT_EQ(w->FindObjectOfType<Recorder>(), nullptr);  // only on an inactive object
    EXPECT_EQ(w->FindObjectOfType<Recorder>(true), r);
    holder.SetActive(true);
    EXPECT_EQ(w->FindObjectOfType<Recorder>(), r);
    holder.SetActive(false);
    EXPECT_EQ(w->FindObjectOfType<Recorder>(), nullptr);
    w->Destroy(holder);
    EXPECT_EQ(w->FindObjectOfType<Recorder>(true), nullptr);
    w->Step(1.0f / 60);
    EXPECT_EQ(w->FindObjectOfType<Recorder>(true), nullptr);
    auto* late = w->CreateGameObject("Late").AddComponent<Recorder>();
    EXPECT_EQ(w->FindObjectOfType<Recorder>(), late);
    // A final registered type is looked up by its count of live instances: a Transform comes
    // with its object rather than being added to it.
    EXPECT_NE(w->FindObjectOfType<Transform>(), nullptr);
}

TEST(Messages, SendMessageReachesEveryComponentWithTheMethodAndConvertsArguments) {
    coretest::TempAssets assets;
    auto w = coretest::MakeWorld(assets);
    ASSERT_TRUE(w->LoadSceneFromJson(Json::parse(kTwoObjects), "test"));
    GameObject& a = *w->Find("A");
    J(*w).lines.clear();
    EXPECT_EQ(w->SendMessage(a, "Ping"), 2);
    EXPECT_EQ(w->SendMessage(a, "Count", 3), 2);
    EXPECT_EQ(w->SendMessage(a, "Scale", 0.5f), 2);
    EXPECT_EQ(w->SendMessage(a, "Scale", 2), 2);  // an int where a float is wanted is fine
    EXPECT_EQ(w->SendMessage(a, "Say", std::string("hi")), 2);
    EXPECT_EQ(w->SendMessage(a, "Nobody"), 0);    // nobody home is not an error
    EXPECT_EQ(J(*w).lines, (std::vector<std::string>{"A.Ping", "A2.Ping", "A.Count 3", "A2.Count 3", "A.Scale 50",
                                                       "A2.Scale 50", "A.Scale 200", "A2.Scale 200", "A.Say hi",
                                                       "A2.Say hi"}));
    EXPECT_EQ(w->log().ErrorCount(), 0);
    // The wrong kind of argument is an error that names the method and the object.
    EXPECT_EQ(w->SendMessage(a, "Say", 4), 0);
    EXPECT_TRUE(w->log().ContainsPart("SendMessage 'Say' to 'A' (Recorder): needs a string argument"));
    // Broadcast reaches the children.
    J(*w).lines.clear();
    EXPECT_EQ(w->BroadcastMessage(*w->Find("B"), "Ping", {}, /*includeInactive*/ true), 2);
    EXPECT_TRUE(w->CheckMessageTarget(&a, "Ping", "test"));
    EXPECT_FALSE(w->CheckMessageTarget(&a, "Pong", "Button.messageName"));
    EXPECT_TRUE(w->log().ContainsPart("Button.messageName: no method 'Pong' on 'A' (valid: Ping, Count, Say, Scale"));
}

TEST(Worlds, TwoWorldsInOneProcessDoNotShareAnything) {
    coretest::TempAssets assets;
    auto w1 = coretest::MakeWorld(assets);
    auto w2 = coretest::MakeWorld(assets);
    w1->CreateGameObject("Only1");
    w1->time().timeScale = 0;
    w2->Step(0.1f);
    EXPECT_EQ(w2->Find("Only1"), nullptr);
    EXPECT_NE(w1->Find("Only1"), nullptr);
    EXPECT_GT(w2->time().time, 0.0);
    EXPECT_EQ(w1->time().time, 0.0);
}

}  // namespace
