// The event bus: order and results, duplicates, case folding, changes from inside a handler,
// receivers in the scene, executers.
#include "game/core/event_executer.h"
#include "game/core/event_manager.h"
#include "game/core/event_receiver.h"
#include "game/core/pin_down_event_data.h"
#include "game/core/simple_event_data.h"
#include "gamecore_support.h"

using namespace game;

namespace evtest {

// A scene script that records what reaches it.
class Listener final : public engine::Behaviour {
  public:
    std::string label = "L";
    bool result = true;
    // Not owned. While it is null, events still run onEvent and return result but leave no record.
    std::vector<std::string>* journal = nullptr;
    // Runs inside the bus's call to Handle, after the journal entry and before the result is
    // returned, so a test can change the handler list in the middle of a post.
    std::function<void()> onEvent;

    bool Handle(BaseEventData& e) {
        if (journal) journal->push_back(label + ":" + e.TypeName());
        if (onEvent) onEvent();
        return result;
    }
    void OnPin() {
        if (journal) journal->push_back(label + ".OnPin");
    }
    // Makes a new handler on each call. Removal works with such a fresh one because two handlers
    // bound to the same object and method compare equal.
    EventHandler Handler() { return EventHandler::Bind(this, &Listener::Handle); }
    // EventReceiver finds its target by the method's name, so OnPin has to be registered here;
    // Handle is reached through a bound handler instead.
    static void Reflect(engine::TypeInfo<Listener>& t) { t.Method("OnPin", &Listener::OnPin); }
};

}  // namespace evtest

using evtest::Listener;
// Lets the scene text in the receiver test create this component as "Listener".
ENGINE_REGISTER_COMPONENT(Listener);

namespace {

// scratch is declared before the world, so the world is destroyed first and its folder is removed
// afterwards.
struct Bus {
    gctest::Scratch scratch;
    std::unique_ptr<engine::World> w = gctest::MakeWorld(scratch);
    EventManager* bus = nullptr;
    std::vector<std::string> journal;
    Bus() {
        EXPECT_TRUE(gctest::LoadSystemScene(*w));
        bus = EventManager::Instance(*w);
        // Drops what loading the scene logged; the duplicates test counts errors from here on.
        w->log().ClearCaptured();
    }
    // Creates the listener without subscribing it. Each test adds the handlers itself, since the
    // order of adding is part of what is checked.
    Listener* Make(const std::string& label, bool result = true) {
        auto* l = w->CreateGameObject(label).AddComponent<Listener>();
        l->label = label;
        l->result = result;
        l->journal = &journal;
        return l;
    }
};

TEST(EventHash, IsFnv1aOfTheLowerCaseName) {
    EXPECT_EQ(uint32_t(EventTypeHash("")), 0x811c9dc5u);
    // One round by hand: (0x811c9dc5 xor 0x61) * 0x01000193, cut to 32 bits, gives 0xe40c292c. The
    // cast compares bit patterns, as these values have the top bit set.
    EXPECT_EQ(uint32_t(EventTypeHash("a")), 0xe40c292cu);
    EXPECT_EQ(uint32_t(EventTypeHash("foobar")), 0xbf9cf968u);
    EXPECT_EQ(EventTypeHash("PinDown"), EventTypeHash("pindown"));
    EXPECT_EQ(EventTypeHash("PINDOWN"), GameEventType::EventPinDown.Type());
    EXPECT_EQ(GameEventType::EventPinDown.TypeName(), "pindown");
    EXPECT_NE(EventTypeHash("PinDown"), EventTypeHash("PinReset"));
}

TEST(EventBus, CallsHandlersInOrderAndReturnsTheLastResult) {
    Bus b;
    Listener* yes = b.Make("yes", true);
    Listener* no = b.Make("no", false);
    EventTypeString ev("Hit");
    b.bus->AddHandler(ev.Type(), yes->Handler());
    b.bus->AddHandler(ev.Type(), no->Handler());
    // True then false gives false here, and false then true gives true below. Together they rule
    // out combining the results with "or" or with "and".
    EXPECT_FALSE(b.bus->TriggerEvent(ev));
    EXPECT_EQ(b.journal, (std::vector<std::string>{"yes:hit", "no:hit"}));

    EventTypeString other("Other");
    b.bus->AddHandler(other.Type(), no->Handler());
    b.bus->AddHandler(other.Type(), yes->Handler());
    EXPECT_TRUE(b.bus->TriggerEvent(other));
}

TEST(EventBus, DuplicatesRunTwiceAndAreRemovedOneAtATime) {
    Bus b;
    Listener* l = b.Make("l");
    Listener* m = b.Make("m");
    const int t = GameEventType::EventPinDown.Type();
    b.bus->AddHandler(t, l->Handler());
    b.bus->AddHandler(t, m->Handler());
    // The list is now l, m, l: adding an equal handler again does not replace or skip it.
    b.bus->AddHandler(t, l->Handler());
    EventTypeString pin("PinDown");
    b.bus->TriggerEvent(pin);
    EXPECT_EQ(b.journal, (std::vector<std::string>{"l:pindown", "m:pindown", "l:pindown"}));

    b.journal.clear();
    EXPECT_TRUE(b.bus->RemoveHandler(t, l->Handler()));  // the last equal one
    b.bus->TriggerEvent(pin);
    // The order shows which one went: removing the first l would have left m before l.
    EXPECT_EQ(b.journal, (std::vector<std::string>{"l:pindown", "m:pindown"}));

    EXPECT_TRUE(b.bus->RemoveHandler(t, l->Handler()));
    // The result says that the type has a handler list, not that something was taken out of it.
    EXPECT_TRUE(b.bus->RemoveHandler(t, l->Handler()));  // none equal: nothing, still true
    EXPECT_TRUE(b.bus->RemoveHandler(t, m->Handler()));
    EXPECT_EQ(b.bus->HandlerCount(t), 0u);

    b.journal.clear();
    EXPECT_FALSE(b.bus->TriggerEvent(pin));
    EXPECT_TRUE(b.w->log().Contains("no listener EventType.pindown"));
    EXPECT_TRUE(b.journal.empty());
    // With its last handler gone the type itself is unknown, so the same call that returned true
    // above now returns false and logs the type number.
    EXPECT_FALSE(b.bus->RemoveHandler(t, m->Handler()));
    EXPECT_TRUE(b.w->log().Contains(std::to_string(t) + " is not exist."));
    EXPECT_EQ(b.w->log().ErrorCount(), 1);
}

TEST(EventBus, NamesDifferingOnlyInCaseAreOneType) {
    Bus b;
    Listener* l = b.Make("l");
    b.bus->AddHandler(EventTypeHash("PinDown"), l->Handler());
    auto& go = b.w->CreateGameObject("Events");
    auto* simple = go.AddComponent<SimpleEventData>();
    // Has to be set before the first Step, because Start reads it.
    simple->_EventType = "PINDOWN";
    auto* pin = go.AddComponent<PinDownEventData>();
    pin->SetCoin(30);
    b.w->Step(1.0f / 60);  // Start lowers the designer's name
    EXPECT_EQ(simple->TypeName(), "pindown");
    EXPECT_TRUE(b.bus->TriggerEvent(*simple));
    EXPECT_TRUE(b.bus->TriggerEvent(*pin));
    // TriggerEvent takes a non-const reference while the shared constant is const. The handler
    // here does no more than read its name.
    EXPECT_TRUE(b.bus->TriggerEvent(const_cast<EventTypeString&>(GameEventType::EventPinDown)));
    EXPECT_EQ(b.journal.size(), 3u);
}

TEST(EventBus, AHandlerChangingTheListAffectsOnlyLaterPosts) {
    Bus b;
    Listener* a = b.Make("a");
    Listener* victim = b.Make("victim");
    Listener* late = b.Make("late");
    EventTypeString ev("Go");
    // Removes a handler that is still due in the running post and adds one behind it, the two
    // changes that could disturb a loop over the live list.
    a->onEvent = [&] {
        b.bus->RemoveHandler(ev.Type(), victim->Handler());
        b.bus->AddHandler(ev.Type(), late->Handler());
        a->onEvent = nullptr;
    };
    b.bus->AddHandler(ev.Type(), a->Handler());
    b.bus->AddHandler(ev.Type(), victim->Handler());
    b.bus->TriggerEvent(ev);
    // The running post keeps the list it began with: victim is still called although removed, and
    // late has to wait for the next post.
    EXPECT_EQ(b.journal, (std::vector<std::string>{"a:go", "victim:go"}));
    b.journal.clear();
    b.bus->TriggerEvent(ev);
    EXPECT_EQ(b.journal, (std::vector<std::string>{"a:go", "late:go"}));
}

TEST(EventBus, AHandlerWhoseObjectDiedIsNeverCalled) {
    Bus b;
    Listener* gone = b.Make("gone");
    Listener* stays = b.Make("stays");
    EventTypeString ev("Go");
    b.bus->AddHandler(ev.Type(), gone->Handler());
    b.bus->AddHandler(ev.Type(), stays->Handler());
    // Nothing unsubscribes the listener by hand, so a post that still reached it would show up as
    // "gone:go".
    b.w->DestroyImmediate(gone->gameObject());
    b.bus->TriggerEvent(ev);
    EXPECT_EQ(b.journal, (std::vector<std::string>{"stays:go"}));
}

TEST(EventReceivers, CallNamedMethodsOnlyWhileActiveAndUnsubscribeWhenDestroyed) {
    gctest::Scratch s;
    auto w = gctest::MakeWorld(s);
    ASSERT_TRUE(gctest::LoadSystemScene(*w, R"({"name": "Banner", "components": [
        {"type": "Listener"},
        {"type": "EventReceiver", "_RecieveInfoArray": [{"_EventType": "PinDown", "_MethodName": "OnPin"},
                                                        {"_EventType": "pindown", "_MethodName": "OnPin"}]}]})"));
    std::vector<std::string> journal;
    engine::GameObject* banner = w->Find("Banner");
    // A scene file cannot hold a pointer, so the journal is attached after loading.
    banner->GetComponent<Listener>()->journal = &journal;
    banner->GetComponent<Listener>()->label = "banner";
    w->Step(1.0f / 60);
    EventManager* bus = EventManager::Instance(*w);
    const int t = GameEventType::EventPinDown.Type();
    EXPECT_EQ(bus->HandlerCount(t), 2u);  // once per entry

    auto& poster = w->CreateGameObject("Pin");
    auto* pin = poster.AddComponent<PinDownEventData>();
    bus->TriggerEvent(*pin);
    // The two entries differ in case alone and so share one type. Each of the 2 subscriptions runs
    // both entries: 2 * 2 = 4 calls.
    EXPECT_EQ(journal.size(), 4u) << "two subscriptions, each calling both matching entries";

    journal.clear();
    banner->SetActive(false);
    // True although no method ran: the receiver's handlers are still in the list and are called,
    // but the inactive object passes nothing on.
    EXPECT_TRUE(bus->TriggerEvent(*pin));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(bus->HandlerCount(t), 2u) << "stays subscribed while inactive";

    banner->SetActive(true);
    bus->TriggerEvent(*pin);
    EXPECT_EQ(journal.size(), 4u);

    w->log().ClearCaptured();
    w->Destroy(*banner);
    // Destroy, unlike DestroyImmediate, takes effect with the frame, so the count is read after a
    // Step.
    w->Step(1.0f / 60);
    EXPECT_EQ(bus->HandlerCount(t), 0u);
    EXPECT_EQ(w->log().ErrorCount(), 0);
}

TEST(EventExecuters, PostTheirEventsInListOrder) {
    gctest::Scratch s;
    auto w = gctest::MakeWorld(s);
    ASSERT_TRUE(gctest::LoadSystemScene(*w, R"({"name": "Button", "components": [
        {"type": "SimpleEventData", "_EventType": "First"},
        {"type": "PinDownEventData", "_Coin": 5},
        {"type": "EventExecuter", "_ClickEventArray": ["Button/Pins", "Button"]}],
      "children": [{"name": "Pins", "components": [{"type": "PinDownEventData", "_IsGold": true}]}]})"));
    // Gives the event data its Start, which lowers "First" to "first", before anything is posted.
    w->Step(1.0f / 60);
    std::vector<std::string> journal;
    auto* l = w->CreateGameObject("L").AddComponent<Listener>();
    l->journal = &journal;
    EventManager* bus = EventManager::Instance(*w);
    bus->AddHandler(EventTypeHash("first"), l->Handler());
    bus->AddHandler(GameEventType::EventPinDown.Type(), l->Handler());
    w->SendMessage(*w->Find("Button"), "Exec");
    // "Button" resolves to its first event-data component, the named event.
    EXPECT_EQ(journal, (std::vector<std::string>{"L:pindown", "L:first"}));
}

}  // namespace
