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
