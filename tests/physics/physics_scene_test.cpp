// Physics through real scenes and objects: components from JSON, the fixed step of the frame,
// callbacks on behaviours, kinematic carrying, layers, bad input, determinism.
#include <cstring>

#include "engine/core/scene_loader.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "physics_test_support.h"

using namespace engine;
using phystest::J;
using phystest::Steps;

namespace {

// A green, a ball above it and an out-of-bounds volume the ball rolls through.
const char* kGreen = R"({"objects": [
  {"name": "Green", "layer": 8, "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "size": [40, 1, 40]}, {"type": "ContactLog"}]},
  {"name": "Ball", "tag": "Ball", "transform": {"position": [-3, 0.2, 0]},
   "components": [{"type": "Rigidbody", "mass": 6, "maxAngularVelocity": 50},
                  {"type": "SphereCollider", "radius": 0.2}, {"type": "ContactLog"}]},
  {"name": "OB", "tag": "OB", "transform": {"position": [0, 0.5, 0]},
   "components": [{"type": "BoxCollider", "size": [1, 1, 4], "isTrigger": true}, {"type": "ContactLog"}]}
]})";

struct Scene : ::testing::Test {
    phystest::TempAssets assets;
    std::unique_ptr<World> w = phystest::MakeWorld(assets);
    // The ASSERT macros return from the enclosing function, which therefore has to be void.
    void Load(const char* json) { ASSERT_TRUE(w->LoadSceneFromJson(Json::parse(json), "test")); }
    // The object must exist, since the result of Find is dereferenced; an object without a
    // Rigidbody is for the caller to rule out.
    Rigidbody* Body(const char* name) { return w->Find(name)->GetComponent<Rigidbody>(); }
};

}  // namespace

// The volume spans x -0.5 to 0.5, so a ball of radius 0.2 overlaps it from about -0.7 to 0.7.
// Sliding turns into rolling and slows the ball, which is why the number of stays has a lower
// bound instead of an exact value.
TEST_F(Scene, BallRollsThroughATriggerVolumeWithCallbacksOnBothObjects) {
    Load(kGreen);
    Steps(*w, 10);
    Body("Ball")->SetVelocity({4, 0, 0});
    Steps(*w, 100);
    auto& j = J(*w);
    EXPECT_EQ(j.Count("OB.TriggerEnter:Ball"), 1);
    EXPECT_EQ(j.Count("Ball.TriggerEnter:OB"), 1);
    EXPECT_EQ(j.Count("OB.TriggerExit:Ball"), 1);
    EXPECT_EQ(j.Count("Ball.TriggerExit:OB"), 1);
    EXPECT_GE(j.Count("OB.TriggerStay:Ball"), 8);  // 1.4 m inside at about 4 m/s
    EXPECT_EQ(j.Count("Ball.CollisionEnter:Green"), 1);
    EXPECT_EQ(j.Count("Green.CollisionEnter:Ball"), 1);
    // Rolling must keep one unbroken contact: a tiny hop would add an exit here and a second enter
    // above.
    EXPECT_EQ(j.Count("Ball.CollisionExit:Green"), 0);
    // The frame wrote the simulated pose back to the transform.
    Transform& t = w->Find("Ball")->transform();
    EXPECT_GT(t.position().x, 1.0f);
    EXPECT_NEAR(t.position().y, 0.2f, 0.01f);
}

TEST_F(Scene, DestroyedInsideATriggerExitsOnceOnTheSurvivor) {
    Load(kGreen);
    Steps(*w, 5);
    // The teleport lifts the ball off the green but leaves it inside the volume, whose height runs
    // from 0 to 1.
    Body("Ball")->SetPosition({0, 0.5f, 0});
    Steps(*w, 5);
    EXPECT_EQ(J(*w).Count("OB.TriggerEnter:Ball"), 1);
    w->Destroy(*w->Find("Ball"));
    // Destruction takes effect with this step; the ten steps after it show that the exit is not
    // sent again.
    Steps(*w, 1);
    Steps(*w, 10);
    EXPECT_EQ(J(*w).Count("OB.TriggerExit:Ball"), 1);
    // This exit comes from the teleport, not from the destruction: in five steps the ball falls
    // about 6 cm of the 30 cm gap, so it is still in the air when destroyed.
    EXPECT_EQ(J(*w).Count("Green.CollisionExit:Ball"), 1);
    EXPECT_EQ(J(*w).Count("OB.TriggerEnter:Ball"), 1);
}

TEST_F(Scene, DeactivatingAndSwitchingOffAColliderEndItsContacts) {
    Load(kGreen);
    Body("Ball")->SetPosition({0, 0.5f, 0});
    // Falling 0.3 m takes about 0.25 s, or 13 steps of 0.02 s, so 20 steps are enough to land.
    Steps(*w, 20);  // landed on the green inside the volume
    EXPECT_EQ(J(*w).Count("Green.CollisionEnter:Ball"), 1);
    GameObject& ball = *w->Find("Ball");
    ball.SetActive(false);
    EXPECT_EQ(J(*w).Count("OB.TriggerExit:Ball"), 1);  // at once, not at the next step
    Steps(*w, 5);
    EXPECT_EQ(J(*w).Count("OB.TriggerExit:Ball"), 1);
    // Coming back counts as a new contact, so both enter counts go to 2 although the ball has not
    // moved away.
    ball.SetActive(true);
    Steps(*w, 2);
    EXPECT_EQ(J(*w).Count("OB.TriggerEnter:Ball"), 2);
    EXPECT_EQ(J(*w).Count("Green.CollisionEnter:Ball"), 2);
    EXPECT_EQ(J(*w).Count("Green.CollisionExit:Ball"), 1);
    // The object and its body stay active here; switching off the collider alone must end the
    // contacts, again at once for the trigger.
    ball.GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(J(*w).Count("OB.TriggerExit:Ball"), 2);
    Steps(*w, 5);
    EXPECT_EQ(J(*w).Count("OB.TriggerEnter:Ball"), 2);
    EXPECT_EQ(J(*w).Count("Green.CollisionExit:Ball"), 2);
}

TEST_F(Scene, TimeScaleZeroRunsNoSteps) {
    Load(kGreen);
    Body("Ball")->SetPosition({0, 3, 0});
    w->time().timeScale = 0;
    w->RunFrames(60);
    // The scene places the ball at y 0.2, so reading 3 also shows that SetPosition reaches the
    // transform without a step.
    EXPECT_FLOAT_EQ(w->Find("Ball")->transform().position().y, 3.0f);
    w->time().timeScale = 1;
    w->RunFrames(30);
    EXPECT_LT(w->Find("Ball")->transform().position().y, 2.5f);
}

// The pin's capsule and its trigger are on two child objects, while the Rigidbody is on the
// parent. Solid contacts are expected under the parent's name, trigger contacts under both the
// child's and the parent's.
TEST_F(Scene, ChildCollidersJoinTheBodyAndReportToItsObject) {
    Load(R"({"objects": [
      {"name": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Pin", "transform": {"position": [0, 0.02, 0]},
       "components": [{"type": "Rigidbody", "mass": 1.5}, {"type": "ContactLog"}],
       "children": [
         {"name": "Body", "transform": {"position": [0, 0.2, 0]},
          "components": [{"type": "CapsuleCollider", "radius": 0.06, "height": 0.4}]},
         {"name": "Sense", "transform": {"position": [0, 0.2, 0]},
          "components": [{"type": "SphereCollider", "radius": 0.3, "isTrigger": true}, {"type": "ContactLog"}]}]},
      {"name": "Ball", "tag": "Ball", "transform": {"position": [-1.5, 0.11, 0]},
       "components": [{"type": "Rigidbody", "mass": 6}, {"type": "SphereCollider", "radius": 0.11}]}
    ]})");
    Rigidbody* pin = Body("Pin");
    ASSERT_TRUE(pin->InSimulation());
    // The capsule alone decides the centre of mass; the trigger has no mass.
    EXPECT_NEAR(pin->centerOfMass().y, 0.2f, 1e-4f);
    // The capsule's lower end is level with the pin's origin, so settling takes the origin from
    // 0.02 to 0.
    Steps(*w, 25);
    EXPECT_NEAR(w->Find("Pin")->transform().position().y, 0.0f, 0.01f) << "stands on its capsule";
    EXPECT_EQ(J(*w).Count("Pin.CollisionEnter:Ground"), 1);
    Body("Ball")->SetVelocity({6, 0, 0});
    Steps(*w, 40);
    auto& j = J(*w);
    EXPECT_EQ(j.Count("Sense.TriggerEnter:Ball"), 1);
    EXPECT_EQ(j.Count("Pin.TriggerEnter:Ball"), 1) << "the rigid body's object hears its child trigger";
    EXPECT_EQ(j.Count("Pin.CollisionEnter:Ball"), 1);
    EXPECT_GT(glm::length(pin->velocity()) + glm::length(pin->angularVelocity()), 0.5f) << "knocked";
    auto* log = w->Find("Pin")->GetComponent<phystest::ContactLog>();
    // The list also holds the contact with the ground, and without this flag the loop would pass
    // even if the ball were missing from it.
    bool sawBall = false;
    for (auto& c : log->enters)
        if (c.gameObject == w->Find("Ball")) {
            sawBall = true;
            EXPECT_EQ(c.rigidbody, Body("Ball"));
            ASSERT_GT(c.contactCount(), 0);
            EXPECT_GT(c.GetContact(0).normal.x, 0.5f) << "from the ball towards the pin";
            // The sign shows the order, the ball's velocity minus the pin's. The value must be
            // from before the impact is resolved, since afterwards the two no longer approach each
            // other.
            EXPECT_GT(c.relativeVelocity.x, 3.0f);
        }
    EXPECT_TRUE(sawBall);
}

TEST_F(Scene, KinematicBodyOnAMovingParentCarriesARestingBox) {
    Load(R"({"objects": [
      {"name": "Island", "components": [],
       "children": [{"name": "Deck", "components": [{"type": "Rigidbody", "isKinematic": true},
                                                    {"type": "BoxCollider", "size": [4, 0.2, 4]}]}]},
      {"name": "Crate", "transform": {"position": [0, 0.35, 0]},
       "components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}
    ]})");
    // The deck's top is at 0.1, so a crate 0.5 high rests with its centre at 0.35, where it
    // starts.
    Steps(*w, 30);
    Transform& island = w->Find("Island")->transform();
    float x0 = w->Find("Crate")->transform().position().x;
    for (int i = 1; i <= 100; ++i) {
        island.SetPosition({0.02f * float(i), 0, 0});  // 1 m/s, as a tween would
        w->Step(0.02f);
    }
    // The tight tolerance demands that the kinematic body follows its parent exactly, without
    // lagging a step behind.
    EXPECT_NEAR(w->Find("Island/Deck")->transform().position().x, 2.0f, 1e-5f);
    // Friction has to bring the crate up to 1 m/s first, so it may slip back up to 0.2 m of the 2
    // m. A deck that merely jumped from place to place, without a velocity at the contact, would
    // leave it behind.
    EXPECT_GT(w->Find("Crate")->transform().position().x - x0, 1.8f);
    EXPECT_NEAR(w->Find("Crate")->transform().position().y, 0.35f, 0.02f);
}

TEST_F(Scene, KinematicFlagSwitchesBothWaysAtRunTime) {
    Load(R"({"objects": [
      {"name": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Carrier", "transform": {"position": [0, 2, 0]},
       "children": [{"name": "Pin", "components": [{"type": "Rigidbody", "isKinematic": true},
                                                   {"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}]}]}
    ]})");
    Transform& carrier = w->Find("Carrier")->transform();
    Rigidbody* pin = w->Find("Carrier/Pin")->GetComponent<Rigidbody>();
    for (int i = 1; i <= 10; ++i) {
        carrier.SetPosition({0.02f * float(i), 2, 0});
        w->Step(0.02f);
    }
    // Ten steps of gravity would have lowered the pin by about 0.2 m, so an unchanged height shows
    // it is not simulated as a falling body.
    EXPECT_NEAR(w->Find("Carrier/Pin")->transform().position().y, 2.0f, 1e-5f);
    pin->isKinematic = false;
    pin->WakeUp();
    Steps(*w, 80);
    // The carrier is still at height 2: once dynamic, the pin no longer takes its world position
    // from the parent. Half of its 0.3 m size gives the resting height.
    EXPECT_NEAR(w->Find("Carrier/Pin")->transform().position().y, 0.15f, 0.02f) << "fell once released";
    pin->isKinematic = true;
    Steps(*w, 1);
    carrier.SetPosition({0, 3, 0});
    // The fall left the pin about 1.85 m below its parent in local space; without this reset it
    // would be carried at that offset instead of at the carrier's origin.
    w->Find("Carrier/Pin")->transform().SetLocalPosition({0, 0, 0});
    Steps(*w, 20);
    EXPECT_NEAR(w->Find("Carrier/Pin")->transform().position().y, 3.0f, 1e-5f) << "carried again";
}

TEST_F(Scene, RaycastFindsTheGroundLayerOnlyWhenTheMaskHasIt) {
    Load(kGreen);
    RaycastHit hit;
    // No step has run since the scene was loaded, so queries must already see its colliders. At z
    // = 5 the ray misses the volume, which ends at z = 2, and meets the green's top at y 0 after 5
    // m.
    ASSERT_TRUE(Physics::Raycast(*w, {0.0f, 5, 5}, {0, -1, 0}, hit, INFINITY, 1u << 8));
    EXPECT_EQ(&hit.collider->gameObject(), w->Find("Green"));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    // With the one layer below the ray masked out there is nothing left to hit.
    EXPECT_FALSE(Physics::Raycast(*w, {0.0f, 5, 5}, {0, -1, 0}, hit, INFINITY, ~(1u << 8)));
    // Straight down through the volume: triggers count unless asked not to.
    ASSERT_TRUE(Physics::Raycast(*w, {0, 5, 0}, {0, -1, 0}, hit));
    // The volume's top at y 1 is met before the green at y 0.
    EXPECT_EQ(&hit.collider->gameObject(), w->Find("OB"));
    ASSERT_TRUE(Physics::Raycast(*w, {0, 5, 0}, {0, -1, 0}, hit, INFINITY, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(&hit.collider->gameObject(), w->Find("Green"));
    // At x = -3 the ray meets the ball's top at 0.4 and then the green; the nearer hit is expected
    // first.
    auto all = Physics::RaycastAll(*w, {-3, 5, 0}, {0, -1, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(&all[0].collider->gameObject(), w->Find("Ball"));
    EXPECT_EQ(all[0].rigidbody, Body("Ball"));
}

TEST_F(Scene, LayerMatrixFromProjectSettings) {
    // The fixture's world already exists, and the settings file has to be in place before a world
    // is made, hence a second pair.
    phystest::TempAssets a;
    a.Write("ProjectSettings.json",
            R"({"layers": ["Default", null, null, null, null, null, null, null, "Ground", "Ball"],
        "physics": {"gravity": [0, -5, 0], "ignoreCollisions": [["Ground", "Ball"], ["Ball", "Nowhere"]], "bogus": 1}})");
    auto world = phystest::MakeWorld(a);
    // The index counts from 0, so this is the Ball and Nowhere pair. The valid pair before it must
    // still take effect, as the ball's fall below shows.
    EXPECT_TRUE(world->log().ContainsPart("field 'ignoreCollisions[1]': unknown layer 'Nowhere'"));
    EXPECT_TRUE(world->log().ContainsPart("unknown field 'bogus'"));
    ASSERT_TRUE(world->LoadSceneFromJson(Json::parse(R"({"objects": [
      {"name": "Green", "layer": "Ground", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
      {"name": "Ball", "layer": "Ball", "transform": {"position": [0, 0.5, 0]},
       "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.2}]},
      {"name": "Box", "transform": {"position": [2, 0.5, 0]},
       "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.2}]}
    ]})"),
                                         "test"));
    Steps(*world, 1);
    // One fixed step of 0.02 s under the configured gravity of 5 gives -0.1 m/s.
    EXPECT_NEAR(world->Find("Ball")->GetComponent<Rigidbody>()->velocity().y, -5 * 0.02f, 1e-4f);
    Steps(*world, 60);
    // The ball starts at 0.5 and can get below the ground's surface only if the ignored pair is
    // honoured; the box on the default layer still lands.
    EXPECT_LT(world->Find("Ball")->transform().position().y, -1.0f);
    EXPECT_NEAR(world->Find("Box")->transform().position().y, 0.2f, 0.02f);
}

TEST_F(Scene, PhysicMaterialAssetSetsTheBounce) {
    // The file must be there before Load, which resolves the material the collider names.
    assets.Write("Physics/Rubber.json",
                 R"({"bounciness": 0.9, "bounceCombine": "Maximum", "dynamicFriction": -2})");
    Load(R"({"objects": [
      {"name": "Floor", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Super", "transform": {"position": [0, 2, 0]},
       "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.1, "material": "Physics/Rubber"}]},
      {"name": "Dull", "transform": {"position": [2, 2, 0]},
       "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.1}]}
    ]})");
    // One bad field is reported without discarding the rest of the material: the bounce checked
    // below comes from the same file.
    EXPECT_TRUE(w->log().ContainsPart("Physics/Rubber.json: field 'dynamicFriction': -2 is outside 0..10"));
    // Starts below any speed reached here, so the first sample replaces it. The peak is tracked
    // because the upward speed fades again right after the bounce.
    float superUp = -100, dullUp = -100;
    for (int i = 0; i < 60; ++i) {
        Steps(*w, 1);
        superUp = std::max(superUp, Body("Super")->velocity().y);
        dullUp = std::max(dullUp, Body("Dull")->velocity().y);
    }
    // Maximum lets the ball's 0.9 win over the floor, which has no material. Averaged with a floor
    // of 0 it would be 0.45, about 2.7 m/s, and miss this limit.
    EXPECT_GT(superUp, 4.0f);  // about 0.9 of the 6 m/s impact
    EXPECT_LT(dullUp, 0.5f);
}

TEST_F(Scene, BadValuesNameTheObjectAndFieldAndKeepTheLastGoodState) {
    Load(R"({"objects": [
      {"name": "Floor", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Odd", "transform": {"position": [0, 1, 0]},
       "components": [{"type": "Rigidbody", "mass": -3}, {"type": "BoxCollider", "size": [0.5, 0, 0.5]}]}
    ]})");
    Log& log = w->log();
    Steps(*w, 1);
    EXPECT_TRUE(log.ContainsPart("Odd: Rigidbody field 'mass': -3 must be positive; keeping 1"));
    EXPECT_TRUE(log.ContainsPart("Odd: BoxCollider size (0.5, 0, 0.5) must be positive"));
    Rigidbody* rb = Body("Odd");
    EXPECT_FLOAT_EQ(rb->mass, 1.0f);
    // Method calls are checked when made, so the message is expected before any further step. A
    // plain field such as drag can be checked no earlier than the next step, which is why its
    // message is looked for after stepping.
    rb->AddForce({NAN, 0, 0});
    EXPECT_TRUE(log.ContainsPart("Odd: Rigidbody.AddForce: (nan, 0, 0) is not finite; ignored"));
    rb->SetVelocity({0, INFINITY, 0});
    rb->drag = NAN;
    Steps(*w, 5);
    EXPECT_TRUE(log.ContainsPart("Odd: Rigidbody field 'drag': nan is not valid; keeping 0"));
    Vector3 p = w->Find("Odd")->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // The body falls even though its collider was refused.
    EXPECT_LT(p.y, 1.0f);
    // Fixing the size puts the collider in: the box now lands on the floor.
    w->Find("Odd")->GetComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    // So far the box has fallen only about 8 cm, so it is still above the floor when its collider
    // appears.
    Steps(*w, 100);
    EXPECT_NEAR(w->Find("Odd")->transform().position().y, 0.25f, 0.02f);
}

TEST_F(Scene, TheSceneDumpShowsBodiesAndColliders) {
    Load(kGreen);
    WriteContext wc;
    Json ball = SceneLoader::Serialize(*w->Find("Ball"), wc);
    std::string text = ball.dump();
    EXPECT_NE(text.find("\"type\":\"Rigidbody\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"mass\":6"), std::string::npos) << text;
    // The scene does not set this field, so the dump must also write values left at their
    // defaults.
    EXPECT_NE(text.find("\"collisionDetectionMode\":\"Continuous\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"radius\":0.2"), std::string::npos) << text;
}

// Throws a ball at ten pins in a world of its own and returns five floats per body, 55 in all,
// pins first and ball last. The world is put together by hand because the seed goes into its
// config; the journal and the physics system are added before the scene loads.
static std::vector<float> ThrowInScene(uint32_t seed) {
    phystest::TempAssets a;
    WorldConfig cfg;
    cfg.assetRoots = {a.dir()};
    cfg.seed = seed;
    World w(cfg);
    w.log().SetStderrLevel(LogLevel::None);
    w.Add(std::make_unique<phystest::Journal>());
    PhysicsSystem::Install(w);
    std::string scene = R"({"objects": [
      {"name": "Lane", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [4, 1, 30]}]}]})";
    // ASSERT_TRUE would not compile here, since it needs a function returning void.
    EXPECT_TRUE(w.LoadSceneFromJson(Json::parse(scene), "test"));
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 10; ++i) {
        GameObject& pin = w.CreateGameObject("Pin" + std::to_string(i));
        // Every draw comes from the seeded generator, so the order of the calls is part of the
        // result: ten for the pins, then one for the throw. The rows are at z 8, 8.3, 8.6 and 8.9.
        pin.transform().SetPosition({w.random().Range(-0.5f, 0.5f), 0.2f, 8 + float(i % 4) * 0.3f});
        auto* rb = pin.AddComponent<Rigidbody>();
        rb->mass = 1.5f;
        auto* c = pin.AddComponent<BoxCollider>();
        c->size = {0.12f, 0.4f, 0.12f};
        bodies.push_back(rb);
    }
    GameObject& ball = w.CreateGameObject("Ball");
    ball.transform().SetPosition({0, 0.11f, 0});
    auto* rb = ball.AddComponent<Rigidbody>();
    rb->mass = 6;
    ball.AddComponent<SphereCollider>()->radius = 0.11f;
    bodies.push_back(rb);
    // One step lets the new bodies enter the simulation before the impulse is applied.
    w.Step(0.02f);
    // An impulse of 9 * 6 on a mass of 6 gives 9 m/s down the lane, with at most 0.3 m/s sideways.
    rb->AddForce({w.random().Range(-0.3f, 0.3f) * 6, 0, 9 * 6}, ForceMode::Impulse);
    // Frames of 1/60 s do not line up with the fixed step of 0.02 s, so the carrying over of
    // leftover time is covered as well.
    for (int i = 0; i < 200; ++i) w.Step(1.0f / 60);
    std::vector<float> out;
    for (auto* b : bodies) {
        Transform& t = b->transform();
        for (float f : {t.position().x, t.position().y, t.position().z, t.rotation().w, t.rotation().x})
            out.push_back(f);
    }
    return out;
}

TEST(SceneDeterminism, SameSeedSameBits) {
    auto a = ThrowInScene(11);
    auto b = ThrowInScene(11);
    ASSERT_EQ(a.size(), b.size());
    // Comparing bytes is stricter than comparing floats: it also tells 0 from -0.
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float)));
    auto c = ThrowInScene(12);
    // Guards the check above: if the seed had no influence, equal results would prove nothing.
    EXPECT_NE(0, std::memcmp(a.data(), c.data(), a.size() * sizeof(float)));
}

TEST_F(Scene, StaticColliderFollowsItsTransformAndWakesOnlyWhatItMeets) {
    Load(R"({"objects": [
      {"name": "Island", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]},
      {"name": "Shore", "transform": {"position": [20, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]},
      {"name": "Rider", "transform": {"position": [0, 0.25, 0]},
       "components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
      {"name": "Far", "transform": {"position": [20, 0.25, 0]},
       "components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}
    ]})");
    // Both boxes have to be asleep first, or the check on who wakes would mean nothing.
    Steps(*w, 60);
    ASSERT_TRUE(Body("Rider")->IsSleeping());
    ASSERT_TRUE(Body("Far")->IsSleeping());
    // The island sinks 0.3 m: the rider wakes and falls onto it, the far box sleeps on.
    w->Find("Island")->transform().SetPosition({0, -0.8f, 0});
    Steps(*w, 1);
    EXPECT_FALSE(Body("Rider")->IsSleeping());
    EXPECT_TRUE(Body("Far")->IsSleeping());
    Steps(*w, 60);
    // The island's top is now at -0.8 + 0.5 = -0.3, and half the rider's height adds 0.25.
    EXPECT_NEAR(w->Find("Rider")->transform().position().y, -0.05f, 0.02f);
    RaycastHit hit;
    // The ray goes down near the island's corner, clear of the rider in the middle, so it can only
    // meet the island.
    ASSERT_TRUE(Physics::Raycast(*w, {1.5f, 5, 1.5f}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, -0.3f, 1e-4f) << "queries see the moved collider";
}
