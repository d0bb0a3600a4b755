// What the fixed step must keep doing while it skips work: colliders that moved or changed are
// still synced when their body also moved, sleeping bodies wake when hit, trigger overlaps are
// exact for every pair of shapes, and callbacks reach the behaviours (only) in component order
// while components come and go.
#include <functional>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "physics_test_support.h"

using namespace engine;
using phystest::J;
using phystest::Steps;

namespace {

struct Step : ::testing::Test {
    phystest::TempAssets assets;
    std::unique_ptr<World> w = phystest::MakeWorld(assets);
    physics::PhysicsWorld& phys() { return w->Get<PhysicsSystem>()->physicsWorld(); }

    GameObject& Ground() {
        GameObject& g = w->CreateGameObject("Ground");
        g.transform().SetPosition({0, -0.5f, 0});
        g.AddComponent<BoxCollider>()->size = {20, 1, 20};
        return g;
    }
};

// Writes "<tag>.<Hook>:<other>" to the journal.
class HookLog final : public Behaviour {
  public:
    std::string tag;
    void OnTriggerEnter(Collider& o) override { Add("TriggerEnter", o); }
    void OnTriggerStay(Collider& o) override { Add("TriggerStay", o); }
    void OnTriggerExit(Collider& o) override { Add("TriggerExit", o); }
    static void Reflect(TypeInfo<HookLog>&) {}

  private:
    void Add(const char* hook, Collider& o) {
        world().Get<phystest::Journal>()->lines.push_back(tag + "." + hook + ":" + o.gameObject().name);
    }
};

}  // namespace

ENGINE_REGISTER_COMPONENT(HookLog);

TEST_F(Step, ChildColliderMovedOrResizedOnAMovingBodyIsStillSynced) {
    Ground();
    GameObject& body = w->CreateGameObject("Body");
    body.transform().SetPosition({0, 3, 0});
    body.AddComponent<Rigidbody>();
    body.AddComponent<SphereCollider>()->radius = 0.2f;
    GameObject& arm = w->CreateGameObject("Arm", &body.transform());
    arm.transform().SetLocalPosition({1, 0, 0});
    auto* box = arm.AddComponent<BoxCollider>();
    box->size = {0.2f, 0.2f, 0.2f};
    Steps(*w, 3);  // falling: the body's transform is written back every step
    ASSERT_FALSE(body.GetComponent<Rigidbody>()->IsSleeping());
    ASSERT_TRUE(box->InSimulation());
    const physics::ShapeDesc* shape = phys().ColliderShape(box->colliderId());
    ASSERT_NE(shape, nullptr);
    EXPECT_NEAR(shape->center.x, 1.0f, 1e-5f);

    // Moved by code between two steps of the falling body.
    arm.transform().SetLocalPosition({1.5f, 0.25f, 0});
    Steps(*w, 1);
    shape = phys().ColliderShape(box->colliderId());
    EXPECT_NEAR(shape->center.x, 1.5f, 1e-5f);
    EXPECT_NEAR(shape->center.y, 0.25f, 1e-5f);

    // A field changed with nothing moved by code.
    box->size = {0.4f, 0.2f, 0.2f};
    Steps(*w, 1);
    EXPECT_NEAR(phys().ColliderShape(box->colliderId())->size.x, 0.4f, 1e-5f);

    // The body's own scale is not a step's write-back: the child follows it too.
    body.transform().SetLocalScale({2, 2, 2});
    Steps(*w, 1);
    shape = phys().ColliderShape(box->colliderId());
    EXPECT_NEAR(shape->center.x, 3.0f, 1e-4f);
    EXPECT_NEAR(shape->size.x, 0.8f, 1e-4f);
}

TEST_F(Step, StaticColliderResizedInPlaceIsSeenByQueries) {
    GameObject& g = Ground();
    Steps(*w, 2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(*w, {0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    g.GetComponent<BoxCollider>()->size = {20, 3, 20};
    Steps(*w, 1);
    ASSERT_TRUE(Physics::Raycast(*w, {0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
}

// Every field a primitive's shape is made of, changed in place on a collider nothing moves: the
// step must see it (it compares the fields, not a redescribed shape). Queries then hit what a
// collider made with the new fields from the start is hit at.
TEST(StepFields, EachShapeFieldChangedInPlaceIsSeenLikeAFreshCollider) {
    struct Case {
        const char* name;
        std::function<Collider*(GameObject&)> make;
        std::function<void(Collider&)> change;
    };
    auto box = [](GameObject& g) -> Collider* { return g.AddComponent<BoxCollider>(); };
    auto sphere = [](GameObject& g) -> Collider* { return g.AddComponent<SphereCollider>(); };
    auto capsule = [](GameObject& g) -> Collider* { return g.AddComponent<CapsuleCollider>(); };
    auto cylinder = [](GameObject& g) -> Collider* { return g.AddComponent<CylinderCollider>(); };
    const Case cases[] = {
        {"box center", box, [](Collider& c) { static_cast<BoxCollider&>(c).center = {0, 0.4f, 0}; }},
        {"box size", box, [](Collider& c) { static_cast<BoxCollider&>(c).size = {1, 2, 1}; }},
        {"sphere center", sphere, [](Collider& c) { static_cast<SphereCollider&>(c).center = {0, 0.3f, 0}; }},
        {"sphere radius", sphere, [](Collider& c) { static_cast<SphereCollider&>(c).radius = 0.8f; }},
        {"capsule center", capsule, [](Collider& c) { static_cast<CapsuleCollider&>(c).center = {0, 0.3f, 0}; }},
        {"capsule radius", capsule, [](Collider& c) { static_cast<CapsuleCollider&>(c).radius = 0.8f; }},
        {"capsule height", capsule, [](Collider& c) { static_cast<CapsuleCollider&>(c).height = 3; }},
        {"capsule direction", capsule, [](Collider& c) { static_cast<CapsuleCollider&>(c).direction = 0; }},
        {"cylinder center", cylinder, [](Collider& c) { static_cast<CylinderCollider&>(c).center = {0, 0.3f, 0}; }},
        {"cylinder radius", cylinder, [](Collider& c) { static_cast<CylinderCollider&>(c).radius = 0.8f; }},
        {"cylinder height", cylinder, [](Collider& c) { static_cast<CylinderCollider&>(c).height = 3; }},
        {"cylinder direction", cylinder, [](Collider& c) { static_cast<CylinderCollider&>(c).direction = 0; }},
    };
    // Where a ray from above and one from the side meet the shape.
    auto top = [](World& w) {
        RaycastHit down, side;
        EXPECT_TRUE(Physics::Raycast(w, {0.45f, 5, 0.1f}, {0, -1, 0}, down));
        EXPECT_TRUE(Physics::Raycast(w, {5, 0.2f, 0.1f}, {-1, 0, 0}, side));
        return down.point.y + 10 * side.point.x;
    };
    for (const Case& c : cases) {
        phystest::TempAssets assets;
        auto changed = phystest::MakeWorld(assets);
        Collider* collider = c.make(changed->CreateGameObject("Shape"));
        Steps(*changed, 2);
        const float before = top(*changed);
        c.change(*collider);
        Steps(*changed, 1);

        phystest::TempAssets freshAssets;
        auto fresh = phystest::MakeWorld(freshAssets);
        c.change(*c.make(fresh->CreateGameObject("Shape")));
        Steps(*fresh, 1);
        EXPECT_GT(std::abs(top(*fresh) - before), 0.02f) << c.name << ": the case must change the shape";
        EXPECT_NEAR(top(*changed), top(*fresh), 1e-4f) << c.name;
    }
}

TEST_F(Step, ASleepingBodyWakesWhenHitAndMoves) {
    Ground();
    GameObject& box = w->CreateGameObject("Box");
    box.transform().SetPosition({0, 0.25f, 0});
    auto* rb = box.AddComponent<Rigidbody>();
    box.AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    Steps(*w, 60);
    ASSERT_TRUE(rb->IsSleeping());
    const Vector3 rest = box.transform().position();

    GameObject& ball = w->CreateGameObject("Ball");
    ball.transform().SetPosition({-3, 0.25f, 0});
    auto* ballBody = ball.AddComponent<Rigidbody>();
    ballBody->mass = 5;
    ball.AddComponent<SphereCollider>()->radius = 0.2f;
    Steps(*w, 1);
    ballBody->SetVelocity({6, 0, 0});
    EXPECT_TRUE(rb->IsSleeping()) << "nothing touched it yet";
    Steps(*w, 40);
    EXPECT_GT(box.transform().position().x, rest.x + 0.1f);
    EXPECT_GT(rb->velocity().x, 0.1f);
}

// Trigger overlap of every pair of part shapes the pins and balls use, just apart and just
// touching: the pair enters only when the shapes really overlap.
TEST_F(Step, TriggerOverlapIsExactForEachPairOfShapes) {
    enum class Kind { Box, Sphere, Cylinder, Capsule };
    auto add = [](GameObject& go, Kind k, bool trigger) -> Collider* {
        Collider* c = nullptr;
        switch (k) {
            case Kind::Box: {  // 0.4 wide
                auto* b = go.AddComponent<BoxCollider>();
                b->size = {0.4f, 0.4f, 0.4f};
                c = b;
                break;
            }
            case Kind::Sphere: {
                auto* s = go.AddComponent<SphereCollider>();
                s->radius = 0.2f;
                c = s;
                break;
            }
            case Kind::Cylinder: {  // upright: 0.2 to the side
                auto* s = go.AddComponent<CylinderCollider>();
                s->radius = 0.2f;
                s->height = 0.6f;
                c = s;
                break;
            }
            case Kind::Capsule: {
                auto* s = go.AddComponent<CapsuleCollider>();
                s->radius = 0.2f;
                s->height = 0.8f;
                c = s;
                break;
            }
        }
        c->isTrigger = trigger;
        return c;
    };
    const char* names[] = {"box", "sphere", "cylinder", "capsule"};
    for (Kind trig : {Kind::Box, Kind::Sphere})
        for (Kind part : {Kind::Box, Kind::Sphere, Kind::Cylinder, Kind::Capsule})
            for (float gap : {0.02f, -0.02f}) {
                phystest::TempAssets a;
                auto world = phystest::MakeWorld(a);
                GameObject& t = world->CreateGameObject("Trigger");
                add(t, trig, true);
                t.AddComponent<phystest::ContactLog>();
                // Side by side along x, 0.4 apart centre to centre plus the gap.
                GameObject& p = world->CreateGameObject("Part");
                p.transform().SetPosition({0.4f + gap, 0, 0});
                auto* rb = p.AddComponent<Rigidbody>();
                rb->useGravity = false;
                add(p, part, false);
                Steps(*world, 3);
                const bool entered = J(*world).Count("Trigger.TriggerEnter:Part") == 1;
                EXPECT_EQ(entered, gap < 0)
                    << names[int(trig)] << " trigger, " << names[int(part)] << " part, gap " << gap;
            }
}

TEST_F(Step, TriggerSeesEachPartOfACompoundBodyOnItsOwn) {
    GameObject& t = w->CreateGameObject("Trigger");
    auto* box = t.AddComponent<BoxCollider>();
    box->size = {1, 1, 1};
    box->isTrigger = true;
    t.AddComponent<phystest::ContactLog>();
    GameObject& body = w->CreateGameObject("Body");
    body.transform().SetPosition({1, 0, 0});
    auto* rb = body.AddComponent<Rigidbody>();
    rb->isKinematic = true;
    for (auto [name, x] : {std::pair{"Left", -1.0f}, std::pair{"Right", 1.0f}}) {
        GameObject& part = w->CreateGameObject(name, &body.transform());
        part.transform().SetLocalPosition({x, 0, 0});
        part.AddComponent<CylinderCollider>()->radius = 0.1f;
    }
    Steps(*w, 3);
    auto& j = J(*w);
    EXPECT_EQ(j.Count("Trigger.TriggerEnter:Left"), 1);
    EXPECT_EQ(j.Count("Trigger.TriggerEnter:Right"), 0);
    // Over to the other side: the left part leaves, the right one comes in.
    body.transform().SetPosition({-1, 0, 0});
    Steps(*w, 3);
    EXPECT_EQ(j.Count("Trigger.TriggerExit:Left"), 1);
    EXPECT_EQ(j.Count("Trigger.TriggerEnter:Right"), 1);
    EXPECT_EQ(j.Count("Trigger.TriggerExit:Right"), 0);
}

TEST_F(Step, CallbacksReachTheBehavioursInOrderAsTheyComeAndGo) {
    GameObject& vol = w->CreateGameObject("Volume");
    auto* first = vol.AddComponent<HookLog>();
    first->tag = "A";
    auto* box = vol.AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
    vol.AddComponent<HookLog>()->tag = "B";
    GameObject& ball = w->CreateGameObject("Ball");
    ball.AddComponent<Rigidbody>()->useGravity = false;
    ball.AddComponent<SphereCollider>()->radius = 0.2f;
    Steps(*w, 2);
    auto& lines = J(*w).lines;
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "A.TriggerEnter:Ball");
    EXPECT_EQ(lines[1], "B.TriggerEnter:Ball");
    EXPECT_EQ(lines[2], "A.TriggerStay:Ball");
    EXPECT_EQ(lines[3], "B.TriggerStay:Ball");

    // A behaviour added later hears the next callbacks, after the ones before it.
    lines.clear();
    vol.AddComponent<HookLog>()->tag = "C";
    Steps(*w, 1);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"A.TriggerStay:Ball", "B.TriggerStay:Ball", "C.TriggerStay:Ball"}));

    // One destroyed (at the end of the frame) or switched off hears nothing more.
    w->Destroy(*first);
    vol.GetComponents<HookLog>().back()->SetEnabled(false);
    Steps(*w, 1);
    lines.clear();
    Steps(*w, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"B.TriggerStay:Ball"}));

    // Taken away and put back: the object is heard again, in its new order.
    lines.clear();
    vol.SetActive(false);
    Steps(*w, 1);
    vol.SetActive(true);
    Steps(*w, 2);
    EXPECT_EQ(lines, (std::vector<std::string>{"B.TriggerEnter:Ball", "B.TriggerStay:Ball"}));
}

// Events nobody could hear are passed over; that answer must follow every change that gives
// them a listener: a behaviour added on the collider's object or on its body's, or a new body.
TEST_F(Step, CallbacksNobodyHeardReachAListenerAsSoonAsThereIsOne) {
    GameObject& vol = w->CreateGameObject("Volume");
    auto* box = vol.AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
    GameObject& ball = w->CreateGameObject("Ball");
    ball.AddComponent<Rigidbody>()->useGravity = false;
    GameObject& shell = w->CreateGameObject("Shell");
    shell.transform().SetParent(&ball.transform(), false);
    shell.AddComponent<SphereCollider>()->radius = 0.2f;
    GameObject& other = w->CreateGameObject("Other");
    other.AddComponent<Rigidbody>()->useGravity = false;
    auto& lines = J(*w).lines;
    Steps(*w, 3);
    EXPECT_TRUE(lines.empty());

    vol.AddComponent<HookLog>()->tag = "V";
    Steps(*w, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"V.TriggerStay:Shell"}));

    lines.clear();
    vol.GetComponent<HookLog>()->SetEnabled(false);
    ball.AddComponent<HookLog>()->tag = "B";  // the shell's body's object
    Steps(*w, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"B.TriggerStay:Volume"}));

    // Moved under another body, whose object listens: heard there, no longer on the ball.
    lines.clear();
    other.AddComponent<HookLog>()->tag = "O";
    Steps(*w, 1);
    lines.clear();
    shell.transform().SetParent(&other.transform(), false);
    Steps(*w, 2);
    ASSERT_FALSE(lines.empty());
    for (const std::string& l : lines) EXPECT_EQ(l.substr(0, 2), "O.") << l;
}
