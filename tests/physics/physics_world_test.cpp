// The Bullet-level world: classic velocity update, events, queries, CCD, determinism.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"

using namespace engine;
using namespace engine::physics;

namespace {

// Size is in full edge lengths, not half extents: the ground box of height 1 centred at y -0.5 has
// its top at y 0, and the expected heights in the tests build on that.
ShapeDesc Box(Vector3 size, bool trigger = false) {
    ShapeDesc s;
    s.type = ShapeType::Box;
    s.size = size;
    s.isTrigger = trigger;
    return s;
}

// The radius goes through unchecked, so a test can hand AddCollider a negative one and see it
// refused.
ShapeDesc Sphere(float r, bool trigger = false) {
    ShapeDesc s;
    s.type = ShapeType::Sphere;
    s.radius = r;
    s.isTrigger = trigger;
    return s;
}

// Running totals of pair events by type. Add sums over successive batches, so a test can step many
// times and then check that an enter or exit came exactly once.
struct Counts {
    int enter = 0, stay = 0, exit = 0, cEnter = 0, cExit = 0;
    void Add(const std::vector<PairEvent>& evs) {
        for (auto& e : evs) {
            switch (e.type) {
                case PairEventType::TriggerEnter:
                    ++enter;
                    break;
                case PairEventType::TriggerStay:
                    ++stay;
                    break;
                case PairEventType::TriggerExit:
                    ++exit;
                    break;
                case PairEventType::CollisionEnter:
                    ++cEnter;
                    break;
                case PairEventType::CollisionExit:
                    ++cExit;
                    break;
            }
        }
    }
};

// The log is declared before the world because the world is given its address. Members are
// destroyed in reverse order, so the log outlives the world. Each test gets a fresh fixture, so
// collider ids and events do not carry over between tests.
struct Fixture : ::testing::Test {
    Log log;
    PhysicsWorld world{&log};
    // The slab is 1 thick and centred at y -0.5, so its top lies at y 0 and a resting body's
    // centre sits at its own half height. It also takes a collider id, which matters to tests that
    // rely on id order.
    BodyId Ground(float friction = 0.6f) {
        BodyId g = world.CreateBody(BodyKind::Static, {0, -0.5f, 0}, Quaternion(1, 0, 0, 0));
        ShapeDesc s = Box({40, 1, 40});
        s.material.dynamicFriction = friction;
        world.AddCollider(g, s);
        return g;
    }
    // Dereferences the lookup without a check, so the id must belong to a live body. The body's
    // kind is not checked either.
    Body& Dynamic(BodyId id) { return *world.GetBody(id); }
    // Events are taken after every step even when no counter is passed. A warm-up run therefore
    // leaves no old events behind to be counted by a later part of the test.
    void Run(int steps, Counts* c = nullptr) {
        for (int i = 0; i < steps; ++i) {
            world.Step(0.02f);
            auto evs = world.TakeEvents();
            if (c) c->Add(evs);
        }
    }
};

}  // namespace

// ---- force modes and the classic velocity update ----------------------------------------------

struct ModeCase {
    ForceMode mode;
    bool torque;
    float expected;  // change of the x component after one step
};

// Runs one scene per table row in a world of its own, without the fixture's log or ground.
class ForceModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ForceModes, OneStepVelocityChangeForMassTwo) {
    PhysicsWorld world;
    // Gravity is off and drag is left alone, so the applied push is the one thing that can change
    // the velocity.
    world.SetGravity({0, 0, 0});
    BodyId id = world.CreateBody(BodyKind::Dynamic, {0, 5, 0}, Quaternion(1, 0, 0, 0));
    world.AddCollider(id, Sphere(0.5f));
    Body& b = *world.GetBody(id);
    b.SetMass(2);
    // Inertia is forced so that the torque rows do not depend on the sphere's shape: a torque
    // impulse of 10 gives 10 / 0.5 = 20 rad/s.
    b.SetInertiaTensor({0.5f, 0.5f, 0.5f});
    b.angularDrag = 0;
    // The default cap of 7 rad/s would cut the torque rows that expect 10 and 20.
    b.maxAngularVelocity = 100;
    const ModeCase c = GetParam();
    if (c.torque)
        b.AddTorque({10, 0, 0}, c.mode);
    else
        b.AddForce({10, 0, 0}, c.mode);
    world.Step(0.02f);
    float got = c.torque ? b.angularVelocity().x : b.velocity().x;
    EXPECT_NEAR(got, c.expected, 1e-4f);
    // A continuous force lasts one step only.
    world.Step(0.02f);
    float again = c.torque ? b.angularVelocity().x : b.velocity().x;
    // The same value after a second step shows two things: the continuous modes are not applied
    // again, and the one-off modes act just once.
    EXPECT_NEAR(again, c.expected, 1e-4f);
}

// Linear rows with mass 2 and a step of 0.02 s: Force gives 10 * 0.02 / 2 = 0.1, Acceleration
// skips the mass and gives 10 * 0.02 = 0.2, Impulse skips the time and gives 10 / 2 = 5, and
// VelocityChange skips both and gives 10.
INSTANTIATE_TEST_SUITE_P(Table, ForceModes,
                         ::testing::Values(ModeCase{ForceMode::Force, false, 0.1f},
                                           ModeCase{ForceMode::Acceleration, false, 0.2f},
                                           ModeCase{ForceMode::Impulse, false, 5.0f},
                                           ModeCase{ForceMode::VelocityChange, false, 10.0f},
                                           // torques with I = 0.5: force 10*0.02/0.5, impulse 10/0.5
                                           ModeCase{ForceMode::Force, true, 0.4f},
                                           ModeCase{ForceMode::Acceleration, true, 0.2f},
                                           ModeCase{ForceMode::Impulse, true, 20.0f},
                                           ModeCase{ForceMode::VelocityChange, true, 10.0f}));

TEST_F(Fixture, DragScalesVelocityTheClassicWay) {
    world.SetGravity({0, 0, 0});
    BodyId id = world.CreateBody(BodyKind::Dynamic, {0, 5, 0}, Quaternion(1, 0, 0, 0));
    world.AddCollider(id, Sphere(0.5f));
    Body& b = Dynamic(id);
    // With drag 1 each step multiplies the velocity by 1 - 1 * 0.02 = 0.98, and 50 steps make up
    // one second.
    b.drag = 1;
    b.SetVelocity({10, 0, 0});
    Run(50);
    EXPECT_NEAR(b.velocity().x, 10 * std::pow(0.98f, 50.0f), 1e-3f);  // 3.6417, not Bullet's damping
}

TEST_F(Fixture, GravityAndDragReachTheClassicTerminalSpeed) {
    BodyId id = world.CreateBody(BodyKind::Dynamic, {0, 500, 0}, Quaternion(1, 0, 0, 0));
    world.AddCollider(id, Sphere(0.5f));
    Dynamic(id).drag = 1;
    // The gap to the terminal speed shrinks by 0.98 a step, so after 600 steps about 0.000005 of
    // it is left. The start height of 500 leaves room for the 12 s fall.
    Run(600);
    // v = (v + g dt)(1 - c dt) settles at g dt (1 - c dt) / (c dt) = 9.6138
    EXPECT_NEAR(Dynamic(id).velocity().y, -9.81f * 0.98f / 0.02f * 0.02f, 0.01f);
}

TEST_F(Fixture, MaxAngularVelocityClampsEveryStep) {
    world.SetGravity({0, 0, 0});
    BodyId id = world.CreateBody(BodyKind::Dynamic, {0, 5, 0}, Quaternion(1, 0, 0, 0));
    world.AddCollider(id, Sphere(0.5f));
    Body& b = Dynamic(id);
    b.angularDrag = 0;
    // The 1000 rad/s change far exceeds the limit, so the length after the step is the limit
    // itself: first the default 7, then the 50 set below. That also shows a changed limit takes
    // effect at the next step.
    b.AddTorque({0, 1000, 0}, ForceMode::VelocityChange);
    Run(1);
    EXPECT_NEAR(glm::length(b.angularVelocity()), 7.0f, 1e-4f);
    b.maxAngularVelocity = 50;
    b.AddTorque({0, 1000, 0}, ForceMode::VelocityChange);
    Run(1);
    EXPECT_NEAR(glm::length(b.angularVelocity()), 50.0f, 1e-3f);
}

TEST_F(Fixture, ForcedInertiaChangesTheSpinResponse) {
    world.SetGravity({0, 0, 0});
    // Spins up a new ball with a torque of 1 for one step and returns its speed about z. The speed
    // is read before DestroyBody because b refers to the destroyed body, and the removal leaves
    // the spot free for the next call's ball.
    auto spinAfterTorque = [&](bool force, Vector3 inertia) {
        BodyId id = world.CreateBody(BodyKind::Dynamic, {0, 5, 0}, Quaternion(1, 0, 0, 0));
        world.AddCollider(id, Sphere(0.11f));
        Body& b = Dynamic(id);
        b.SetMass(6);
        if (force) b.SetInertiaTensor(inertia);
        b.angularDrag = 0;
        b.AddTorque({0, 0, 1}, ForceMode::Force);
        world.Step(0.02f);
        float w = b.angularVelocity().z;
        world.DestroyBody(id);
        return w;
    };
    float natural = spinAfterTorque(false, {});
    // Solid sphere inertia is 2/5 m r^2 = 0.4 * 6 * 0.0121 = 0.02904, so the spin is 0.02 /
    // 0.02904, about 0.689 rad/s.
    EXPECT_NEAR(natural, 0.02f / (0.4f * 6 * 0.11f * 0.11f), 1e-3f);  // solid sphere
    EXPECT_NEAR(spinAfterTorque(true, {0.1f, 0.1f, 0.1f}), 0.2f, 1e-5f);
    // Only the z entry differs from the call above. A tenfold smaller inertia about the torque's
    // axis gives ten times the spin: 0.02 / 0.01 = 2.
    EXPECT_NEAR(spinAfterTorque(true, {0.1f, 0.1f, 0.01f}), 2.0f, 1e-4f);
}

TEST_F(Fixture, BadForcesAreDroppedAndNothingTurnsNaN) {
    BodyId id = world.CreateBody(BodyKind::Dynamic, {0, 5, 0}, Quaternion(1, 0, 0, 0));
    world.AddCollider(id, Sphere(0.5f));
    Body& b = Dynamic(id);
    b.AddForce({NAN, 0, 0}, ForceMode::Force);
    b.AddForce({INFINITY, 0, 0}, ForceMode::Impulse);
    b.AddTorque({0, NAN, 0}, ForceMode::VelocityChange);
    // One bad component must reject the whole vector. If the two good components were kept, the y
    // speed checked at the end would be off by 1.
    b.SetVelocity({NAN, 1, 1});
    b.AddForceAtPosition({1, 0, 0}, {NAN, 0, 0}, ForceMode::Impulse);
    // Poses follow the same rule: an infinite coordinate leaves the body where it was, which the
    // finite position check below confirms.
    world.SetPose(id, {INFINITY, 0, 0}, Quaternion(1, 0, 0, 0));
    b.SetMass(-1);
    b.SetMass(NAN);
    Run(10);
    EXPECT_TRUE(Finite(b.position()));
    EXPECT_TRUE(Finite(b.velocity()));
    EXPECT_NEAR(b.velocity().x, 0, 1e-6f);
    // Neither the negative nor the NaN mass was taken, so the default of 1 remains.
    EXPECT_FLOAT_EQ(b.mass(), 1.0f);
    // Ten steps are 0.2 s of plain free fall, about -1.962 m/s, so gravity still works after the
    // rejected calls.
    EXPECT_NEAR(b.velocity().y, -9.81f * 0.2f, 1e-3f);
}

TEST_F(Fixture, BadShapesAreRefusedWithAReason) {
    // Capture lets the test search the messages, and the stderr level keeps these expected
    // complaints out of the test output.
    log.SetCapture(true);
    log.SetStderrLevel(LogLevel::None);
    BodyId id = world.CreateBody(BodyKind::Static, {0, 0, 0}, Quaternion(1, 0, 0, 0));
    // AddCollider reports refusal with id 0, which is why valid ids start at 1. One zero edge is
    // enough to refuse a box.
    EXPECT_EQ(world.AddCollider(id, Box({1, 0, 1})), 0u);
    EXPECT_TRUE(log.ContainsPart("size (1, 0, 1) must be positive"));
    EXPECT_EQ(world.AddCollider(id, Sphere(-1)), 0u);
    EXPECT_TRUE(log.ContainsPart("radius -1 must be positive"));
    ShapeDesc mesh;
    mesh.type = ShapeType::TriangleMesh;
    // Two vertices allow indices 0 and 1, so the triangle's third index, 2, is the first one out
    // of range.
    mesh.mesh = std::make_shared<MeshData>(MeshData{{{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}});
    EXPECT_EQ(world.AddCollider(id, mesh), 0u);
    EXPECT_TRUE(log.ContainsPart("mesh index 2 is past its 2 vertices"));
}

// ---- rolling, friction, sleep -----------------------------------------------------------------

TEST_F(Fixture, BallSpeedsUpOnASlopeAndComesToRestOnAFlatGreen) {
    // A 10 degree slope: a rolling ball accelerates at about 5/7 g sin(10).
    BodyId slope =
        world.CreateBody(BodyKind::Static, {0, 0, 0}, glm::angleAxis(glm::radians(10.0f), Vector3(1, 0, 0)));
    world.AddCollider(slope, Box({10, 0.2f, 40}));
    BodyId ball = world.CreateBody(BodyKind::Dynamic, {0, 1.0f, 0}, Quaternion(1, 0, 0, 0));
    world.AddCollider(ball, Sphere(0.11f));
    Dynamic(ball).maxAngularVelocity = 100;  // 7 rad/s would cap rolling at 0.77 m/s
    // The first 0.8 s let the ball drop onto the slope and settle into rolling. The speed gain is
    // measured over the next 25 steps, 0.5 s, so the landing does not disturb it.
    Run(40);
    float v1 = glm::length(Dynamic(ball).velocity());
    Run(25);
    float v2 = glm::length(Dynamic(ball).velocity());
    EXPECT_GT(v2, v1 + 0.5f);
    // The expected value is 5/7 * 9.81 * sin(10 degrees), about 1.22 m/s^2, or roughly 0.61 m/s
    // gained over the half second.
    EXPECT_NEAR((v2 - v1) / 0.5f, 5.0f / 7.0f * 9.81f * std::sin(glm::radians(10.0f)), 0.35f);

    // On a flat green, angular drag and friction stop the roll and the ball falls asleep.
    PhysicsWorld flat;
    BodyId g = flat.CreateBody(BodyKind::Static, {0, -0.5f, 0}, Quaternion(1, 0, 0, 0));
    flat.AddCollider(g, Box({40, 1, 40}));
    BodyId b = flat.CreateBody(BodyKind::Dynamic, {0, 0.11f, 0}, Quaternion(1, 0, 0, 0));
    flat.AddCollider(b, Sphere(0.11f));
    Body& ballBody = *flat.GetBody(b);
    ballBody.angularDrag = 1.0f;
    ballBody.SetVelocity({0, 0, 2});
    float start = ballBody.position().z;
    // Holds the index of the first step after which the ball sleeps. It stays -1 if that does not
    // happen within 1500 steps, 30 s.
    int slept = -1;
    for (int i = 0; i < 1500 && slept < 0; ++i) {
        flat.Step(0.02f);
        if (ballBody.IsSleeping()) slept = i;
    }
    ASSERT_GE(slept, 0) << "never slept";
    EXPECT_GT(ballBody.position().z - start, 0.5f);
    // Compared exactly, not within a tolerance: falling asleep must set the velocity to true zero,
    // not just leave it small.
    EXPECT_EQ(ballBody.velocity(), Vector3(0));
    EXPECT_NEAR(ballBody.position().y, 0.11f, 0.01f);
}

TEST_F(Fixture, SleepWakeAndTinyThresholds) {
    Ground();
    BodyId id = world.CreateBody(BodyKind::Dynamic, {0, 3, 0}, Quaternion(1, 0, 0, 0));
    world.AddCollider(id, Sphere(0.2f));
    Body& b = Dynamic(id);
    // An explicit Sleep must hold the body even against gravity, with nothing beneath it, until
    // WakeUp is called.
    b.Sleep();
    Run(20);
    EXPECT_TRUE(b.IsSleeping());
    EXPECT_FLOAT_EQ(b.position().y, 3.0f);  // asleep in mid-air stays there
    b.WakeUp();
    Run(5);
    EXPECT_FALSE(b.IsSleeping());
    EXPECT_LT(b.position().y, 3.0f);
    b.SetSleepThresholds(1e-8f, 1e-8f);
    // Six seconds is ample for the drop of under 3 m, so the ball spends most of them lying on the
    // ground, where normal thresholds would let it sleep.
    Run(300);
    EXPECT_FALSE(b.IsSleeping()) << "with 1e-8 thresholds only an explicit Sleep() stops it";
}

// ---- triggers and contacts ----------------------------------------------------------------------

TEST_F(Fixture, BallCrossingATriggerVolumeEntersStaysAndExitsOnce) {
    world.SetGravity({0, 0, 0});
    BodyId vol = world.CreateBody(BodyKind::Static, {0, 0, 0}, Quaternion(1, 0, 0, 0));
    ColliderId volC = world.AddCollider(vol, Box({2, 2, 2}, true));
    BodyId ball = world.CreateBody(BodyKind::Dynamic, {-3, 0, 0}, Quaternion(1, 0, 0, 0));
    ColliderId ballC = world.AddCollider(ball, Sphere(0.2f));
    // At 5 m/s the ball moves 0.1 m a step. It touches the volume when its centre reaches x -1.2,
    // about 18 steps in, and after 60 steps it is near x 3, well clear on the far side.
    Dynamic(ball).SetVelocity({5, 0, 0});
    Counts c;
    std::vector<PairEvent> all;
    for (int i = 0; i < 60; ++i) {
        world.Step(0.02f);
        auto evs = world.TakeEvents();
        c.Add(evs);
        for (auto& e : evs) all.push_back(e);
    }
    EXPECT_EQ(c.enter, 1);
    EXPECT_EQ(c.exit, 1);
    // 2.4 m of overlap at 0.1 m per step: about 24 steps inside.
    EXPECT_GE(c.stay, 20);
    EXPECT_LE(c.stay, 26);
    EXPECT_EQ(c.cEnter, 0);
    ASSERT_FALSE(all.empty());
    // A pair event names the lower collider id in a and the higher in b, whichever of the two is
    // the trigger.
    EXPECT_EQ(std::min(volC, ballC), all.front().a);
    EXPECT_GT(Dynamic(ball).position().x, 2.5f);  // passed through
}

TEST_F(Fixture, KinematicTriggerMeetsASleepingBodyWithoutWakingIt) {
    Ground();
    BodyId box = world.CreateBody(BodyKind::Dynamic, {0, 0.25f, 0}, Quaternion(1, 0, 0, 0));
    world.AddCollider(box, Box({0.5f, 0.5f, 0.5f}));
    // The box settles first, and Run discards the events of that phase, so the counter below
    // starts clean.
    Run(5);
    Dynamic(box).Sleep();
    // The trigger spans y 0.15 to 1.15 and the box reaches up to 0.5, so they overlap in height
    // while the trigger stays above the ground.
    BodyId kin = world.CreateBody(BodyKind::Kinematic, {-3, 0.65f, 0}, Quaternion(1, 0, 0, 0));
    world.AddCollider(kin, Box({1, 1, 1}, true));
    Counts c;
    for (int i = 0; i < 60; ++i) {
        // The pose is set before the step so that the step sees the new place. The sweep runs from
        // x -3 to 2.9 and overlaps the box while the centres are within 0.75 m, about 15 steps.
        world.SetPose(kin, {-3 + 0.1f * float(i), 0.65f, 0}, Quaternion(1, 0, 0, 0));  // clear of the ground
        world.Step(0.02f);
        c.Add(world.TakeEvents());
    }
    EXPECT_EQ(c.enter, 1);
    EXPECT_EQ(c.exit, 1);
    EXPECT_GT(c.stay, 5);
    EXPECT_TRUE(Dynamic(box).IsSleeping());
}

TEST_F(Fixture, RemovingABodyInsideATriggerExitsOnceAtOnce) {
    world.SetGravity({0, 0, 0});
    BodyId vol = world.CreateBody(BodyKind::Static, {0, 0, 0}, Quaternion(1, 0, 0, 0));
    world.AddCollider(vol, Box({2, 2, 2}, true));
    BodyId ball = world.CreateBody(BodyKind::Dynamic, {0, 0, 0}, Quaternion(1, 0, 0, 0));
    world.AddCollider(ball, Sphere(0.2f));
    Counts c;
    Run(3, &c);
    EXPECT_EQ(c.enter, 1);
    world.DestroyBody(ball);
    // No step runs between the destroy and this call, so the exit must already be queued by
    // DestroyBody itself.
    c.Add(world.TakeEvents());
    EXPECT_EQ(c.exit, 1);
    // Further steps must not report the exit again when the world next compares its pairs.
    Run(5, &c);
    EXPECT_EQ(c.exit, 1);
    EXPECT_EQ(c.enter, 1);
}

TEST_F(Fixture, TwoBoxesEnterAndExitContactOnce) {
    Ground();
    BodyId a = world.CreateBody(BodyKind::Dynamic, {0, 0.25f, 0}, Quaternion(1, 0, 0, 0));
    world.AddCollider(a, Box({0.5f, 0.5f, 0.5f}));
    BodyId b = world.CreateBody(BodyKind::Dynamic, {0, 1.5f, 0}, Quaternion(1, 0, 0, 0));
    ColliderId bc = world.AddCollider(b, Box({0.5f, 0.5f, 0.5f}));
    std::vector<PairEvent> evs;
    // Ids are given out in the order of the AddCollider calls. Adding a collider before this box
    // would shift the number and the filter below would match nothing.
    ColliderId ac = world.GetBody(a) ? 2 : 0;  // ground 1, a 2, b 3
    int enters = 0, exits = 0;
    PairEvent firstEnter;
    for (int i = 0; i < 100; ++i) {
        world.Step(0.02f);
        for (auto& e : world.TakeEvents())
            if (e.a == ac && e.b == bc) {
                // The post-increment counts each enter but copies only the first, whose points and
                // velocity are checked below.
                if (e.type == PairEventType::CollisionEnter && enters++ == 0) firstEnter = e;
                if (e.type == PairEventType::CollisionExit) ++exits;
            }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
    ASSERT_FALSE(firstEnter.points.empty());
    // Normal from b (the upper box) towards a: down. b came down at about 4.4 m/s.
    EXPECT_NEAR(firstEnter.points[0].normal.y, -1, 1e-3f);
    EXPECT_LT(firstEnter.relativeVelocity.y, -3.0f);
    // The contact lies on the lower box's top face: centre 0.25 plus half height 0.25 gives 0.5.
    EXPECT_NEAR(firstEnter.points[0].point.y, 0.5f, 0.05f);
    // Thrown up at 8 m/s, the box needs about 1.6 s to come back, so it is still in the air after
    // the 30 steps (0.6 s) and a single exit is expected.
    Dynamic(b).SetVelocity({0, 8, 0});
    for (int i = 0; i < 30; ++i) {
        world.Step(0.02f);
        for (auto& e : world.TakeEvents())
            if (e.a == ac && e.b == bc && e.type == PairEventType::CollisionExit) ++exits;
    }
    EXPECT_EQ(exits, 1);
}

// ---- kinematic bodies -----------------------------------------------------------------------------

TEST_F(Fixture, KinematicPlatformCarriesARestingBody) {
    BodyId plat = world.CreateBody(BodyKind::Kinematic, {0, 0, 0}, Quaternion(1, 0, 0, 0));
    world.AddCollider(plat, Box({4, 0.2f, 4}));
    // The platform's top is at y 0.1 and the box's half height is 0.25, so it starts exactly at
    // rest height, 0.35.
    BodyId box = world.CreateBody(BodyKind::Dynamic, {0, 0.35f, 0}, Quaternion(1, 0, 0, 0));
    world.AddCollider(box, Box({0.5f, 0.5f, 0.5f}));
    Run(30);
    float x0 = Dynamic(box).position().x;
    for (int i = 1; i <= 100; ++i) {  // 1 m/s for 2 s
        world.SetPose(plat, {0.02f * float(i), 0, 0}, Quaternion(1, 0, 0, 0));
        world.Step(0.02f);
    }
    // A kinematic body's velocity comes from its pose change over the step: 0.02 m / 0.02 s = 1
    // m/s.
    EXPECT_NEAR(world.GetBody(plat)->velocity().x, 1.0f, 1e-3f);
    // Friction alone carries the box, so it may lag a little while it picks up speed: at least 1.8
    // m of the platform's 2 m.
    EXPECT_GT(Dynamic(box).position().x - x0, 1.8f);
    EXPECT_NEAR(Dynamic(box).position().y, 0.35f, 0.02f);
}

TEST_F(Fixture, KinematicAndDynamicSwitchBothWays) {
    Ground();
    BodyId id = world.CreateBody(BodyKind::Kinematic, {0, 3, 0}, Quaternion(1, 0, 0, 0));
    world.AddCollider(id, Box({0.5f, 0.5f, 0.5f}));
    for (int i = 1; i <= 20; ++i) {
        world.SetPose(id, {0.02f * float(i), 3, 0}, Quaternion(1, 0, 0, 0));
        world.Step(0.02f);
    }
    // Kinematic bodies ignore gravity, so the height stays exactly as posed.
    EXPECT_FLOAT_EQ(world.GetBody(id)->position().y, 3.0f);
    world.SetKind(id, BodyKind::Dynamic);
    // Released, it keeps the velocity of its carried motion and falls.
    EXPECT_NEAR(world.GetBody(id)->velocity().x, 1.0f, 1e-3f);
    // Two seconds cover the fall of 2.75 m, about 0.75 s, and the settling onto the half height of
    // 0.25.
    Run(100);
    EXPECT_NEAR(world.GetBody(id)->position().y, 0.25f, 0.03f);
    world.SetKind(id, BodyKind::Kinematic);
    world.SetPose(id, {0, 2, 0}, Quaternion(1, 0, 0, 0), true);
    Run(20);
    EXPECT_FLOAT_EQ(world.GetBody(id)->position().y, 2.0f);
    // The second release checks that the body regains its mass and gravity after having been
    // dynamic once before.
    world.SetKind(id, BodyKind::Dynamic);
    Run(100);
    EXPECT_NEAR(world.GetBody(id)->position().y, 0.25f, 0.03f);
}

// ---- queries and layers ----------------------------------------------------------------------------

TEST_F(Fixture, RaycastHonoursTheLayerMaskAndTriggers) {
    BodyId ground = world.CreateBody(BodyKind::Static, {0, -0.5f, 0}, Quaternion(1, 0, 0, 0), 8);
    ColliderId gc = world.AddCollider(ground, Box({10, 1, 10}));
    BodyId vol = world.CreateBody(BodyKind::Static, {0, 2, 0}, Quaternion(1, 0, 0, 0), 0);
    ColliderId vc = world.AddCollider(vol, Box({2, 1, 2}, true));
    RaycastHitData hit;
    // The ray starts at y 5. The volume's top is at 2.5 and would be met first, but the mask
    // admits only layer 8, so the hit is the ground 5 m down.
    ASSERT_TRUE(
        world.Raycast({0, 5, 0}, {0, -1, 0}, INFINITY, 1u << 8, QueryTriggerInteraction::UseGlobal, hit));
    EXPECT_EQ(hit.collider, gc);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // This mask drops layers 8 and 0, the two that hold colliders, so there is nothing left to
    // hit.
    EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, INFINITY, ~(1u << 8) & ~1u,
                               QueryTriggerInteraction::UseGlobal, hit));
    // The ground is 5 m away and the ray is limited to 4.
    EXPECT_FALSE(
        world.Raycast({0, 5, 0}, {0, -1, 0}, 4.0f, 1u << 8, QueryTriggerInteraction::UseGlobal, hit));
    // With every layer admitted, the trigger mode alone decides: Collide stops at the volume,
    // while Ignore in the next call goes through it to the ground.
    ASSERT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, INFINITY, ~0u, QueryTriggerInteraction::Collide, hit));
    EXPECT_EQ(hit.collider, vc);
    ASSERT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, INFINITY, ~0u, QueryTriggerInteraction::Ignore, hit));
    EXPECT_EQ(hit.collider, gc);
    auto all = world.RaycastAll({0, 5, 0}, {0, -1, 0}, INFINITY, ~0u, QueryTriggerInteraction::Collide);
    ASSERT_EQ(all.size(), 2u);
    // Results are ordered from near to far: the volume at 2.5 m, then the ground at 5 m.
    EXPECT_EQ(all[0].collider, vc);
    EXPECT_EQ(all[1].collider, gc);
    // A zero or NaN direction is a miss, not an error.
    EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, 0, 0}, 10, ~0u, QueryTriggerInteraction::Collide, hit));
    EXPECT_FALSE(world.Raycast({0, 5, 0}, {NAN, -1, 0}, 10, ~0u, QueryTriggerInteraction::Collide, hit));
}

TEST_F(Fixture, LayersThatDoNotMeetPassThrough) {
    world.SetLayerCollision(3, 9, false);
    BodyId g = world.CreateBody(BodyKind::Static, {0, -0.5f, 0}, Quaternion(1, 0, 0, 0), 3);
    world.AddCollider(g, Box({10, 1, 10}));
    BodyId a = world.CreateBody(BodyKind::Dynamic, {0, 1, 0}, Quaternion(1, 0, 0, 0), 9);
    world.AddCollider(a, Sphere(0.2f));
    // The second ball is the control: its layer 4 still meets layer 3, so it lands. Starting 1 m
    // to the side keeps the two balls from touching.
    BodyId b = world.CreateBody(BodyKind::Dynamic, {1, 1, 0}, Quaternion(1, 0, 0, 0), 4);
    world.AddCollider(b, Sphere(0.2f));
    Run(60);
    EXPECT_LT(Dynamic(a).position().y, -2.0f);
    EXPECT_NEAR(Dynamic(b).position().y, 0.2f, 0.02f);
}

TEST(MaterialCombine, HigherPriorityModeWins) {
    struct Case {
        float a, b;
        PhysicMaterialCombine ma, mb;
        float expected;
    };
    using C = PhysicMaterialCombine;
    // When the two modes differ, one outranks the other. The rows show Minimum and Multiply
    // beating Average, and Maximum beating both Minimum and Multiply. With 0.2 and 0.6 Multiply
    // gives 0.12 and Average 0.4.
    const Case cases[] = {
        {0.2f, 0.6f, C::Average, C::Average, 0.4f},   {0.2f, 0.6f, C::Minimum, C::Average, 0.2f},
        {0.2f, 0.6f, C::Average, C::Multiply, 0.12f}, {0.2f, 0.6f, C::Maximum, C::Minimum, 0.6f},
        {0.2f, 0.6f, C::Multiply, C::Maximum, 0.6f},  {0.0f, 1.0f, C::Minimum, C::Minimum, 0.0f}};
    for (auto& c : cases) {
        MaterialValues a, b;
        a.dynamicFriction = c.a;
        b.dynamicFriction = c.b;
        a.frictionCombine = c.ma;
        b.frictionCombine = c.mb;
        a.bounciness = c.a;
        b.bounciness = c.b;
        a.bounceCombine = c.ma;
        b.bounceCombine = c.mb;
        EXPECT_NEAR(CombineFriction(a, b), c.expected, 1e-6f);
        // Swapping the arguments must not change the result, since the order of the two bodies in
        // a contact carries no meaning.
        EXPECT_NEAR(CombineFriction(b, a), c.expected, 1e-6f);
        EXPECT_NEAR(CombineBounce(a, b), c.expected, 1e-6f);
    }
}

TEST_F(Fixture, BouncinessCombinesIntoTheContact) {
    // Drops a ball in a world of its own and returns the highest upward speed seen. The ball does
    // not move up before impact, so a clearly positive result is the rebound. The 60 steps, 1.2 s,
    // include the first impact at about 0.6 s.
    auto rebound = [](float ground, float ball, PhysicMaterialCombine mode) {
        PhysicsWorld w;
        BodyId g = w.CreateBody(BodyKind::Static, {0, -0.5f, 0}, Quaternion(1, 0, 0, 0));
        ShapeDesc gs = Box({10, 1, 10});
        gs.material.bounciness = ground;
        w.AddCollider(g, gs);
        BodyId b = w.CreateBody(BodyKind::Dynamic, {0, 2, 0}, Quaternion(1, 0, 0, 0));
        ShapeDesc bs = Sphere(0.2f);
        bs.material.bounciness = ball;
        bs.material.bounceCombine = mode;
        w.AddCollider(b, bs);
        float best = -100;
        for (int i = 0; i < 60; ++i) {
            w.Step(0.02f);
            best = std::max(best, w.GetBody(b)->velocity().y);
        }
        return best;
    };
    EXPECT_LT(rebound(0, 0, PhysicMaterialCombine::Average), 0.3f);
    float high = rebound(0, 0.8f, PhysicMaterialCombine::Maximum);
    // The ground's bounciness is 0, so Average halves the ball's 0.8 to 0.4 where Maximum keeps
    // 0.8. The bounds below need only tell the two apart.
    float avg = rebound(0, 0.8f, PhysicMaterialCombine::Average);
    EXPECT_GT(high, 3.5f);  // about 0.8 of the 5.4 m/s impact
    EXPECT_GT(avg, 1.2f);
    EXPECT_LT(avg, high - 1.0f);
}

TEST(RollingFriction, ARollSlowsAtTheRateOfTheCombinedCoefficient) {
    // A solid ball rolling without slip loses speed at 5/7 g mu / r; nothing else slows it here.
    struct Case {
        float ground, ball;
        PhysicMaterialCombine mode;
        float mu;  // the coefficient the contact should get
    };
    using C = PhysicMaterialCombine;
    for (const Case& c : {Case{0, 0, C::Average, 0}, Case{0, 0.01f, C::Average, 0.005f},
                          Case{0, 0.01f, C::Maximum, 0.01f}, Case{0.004f, 0.01f, C::Minimum, 0.004f}}) {
        PhysicsWorld w;
        BodyId g = w.CreateBody(BodyKind::Static, {0, -0.5f, 0}, Quaternion(1, 0, 0, 0));
        ShapeDesc gs = Box({40, 1, 40});
        gs.material.rollingFriction = c.ground;
        w.AddCollider(g, gs);
        const float r = 0.1f;
        BodyId b = w.CreateBody(BodyKind::Dynamic, {0, r, 0}, Quaternion(1, 0, 0, 0));
        ShapeDesc bs = Sphere(r);
        bs.material.rollingFriction = c.ball;
        // The friction combine mode also governs rolling friction. The ground keeps its default
        // mode, so the ball's mode decides each row.
        bs.material.frictionCombine = c.mode;
        w.AddCollider(b, bs);
        Body& ball = *w.GetBody(b);
        // Angular drag would slow the ball as well, and the default cap of 7 rad/s would clip the
        // 10 rad/s it starts with.
        ball.angularDrag = 0;
        ball.maxAngularVelocity = 100;
        ball.SetVelocity({0, 0, 1});
        // Spin of v / r = 10 rad/s about +x makes the contact point stand still, so the ball rolls
        // from the first step and loses no speed to sliding.
        ball.SetAngularVelocity({1 / r, 0, 0});
        for (int i = 0; i < 50; ++i) w.Step(0.02f);
        // Fifty steps are one second, so the loss equals the deceleration. For mu 0.01 and r 0.1
        // it is 7.007 * 0.1, about 0.70, leaving 0.30 m/s.
        float expected = 1.0f - 5.0f / 7.0f * 9.81f * c.mu / r;
        EXPECT_NEAR(ball.velocity().z, expected, 0.08f) << c.ground << " " << c.ball << " " << int(c.mode);
    }
}

// ---- continuous collision detection -----------------------------------------------------------------

TEST(Ccd, FastSmallBallDoesNotPassAThinPlankOrAPin) {
    // The discrete pass is the control: it must end beyond the plank, or the continuous pass would
    // prove nothing. At 25 m/s the ball covers 0.5 m a step, ten times the plank's 0.05 m
    // thickness.
    for (bool ccd : {false, true}) {
        PhysicsWorld w;
        w.SetGravity({0, 0, 0});
        BodyId plank = w.CreateBody(BodyKind::Static, {0, 0, 1.0f}, Quaternion(1, 0, 0, 0));
        w.AddCollider(plank, Box({2, 2, 0.05f}));
        BodyId ball = w.CreateBody(BodyKind::Dynamic, {0, 0, 0.0f}, Quaternion(1, 0, 0, 0));
        w.AddCollider(ball, Sphere(0.1f));
        Body& b = *w.GetBody(ball);
        b.SetCollisionDetection(ccd ? CollisionDetectionMode::Continuous : CollisionDetectionMode::Discrete);
        b.SetVelocity({0, 0, 25});
        for (int i = 0; i < 20; ++i) w.Step(0.02f);
        if (ccd)
            EXPECT_LT(b.position().z, 1.0f) << "tunnelled with CCD";
        else
            EXPECT_GT(b.position().z, 1.0f) << "the plank is too thick to show the fault";
    }
    // A pin (a 6 cm radius capsule) gets hit instead of skipped.
    PhysicsWorld w;
    w.SetGravity({0, 0, 0});
    BodyId pin = w.CreateBody(BodyKind::Dynamic, {0, 0, 1.0f}, Quaternion(1, 0, 0, 0));
    ShapeDesc cap;
    cap.type = ShapeType::Capsule;
    cap.radius = 0.06f;
    cap.height = 0.4f;
    w.AddCollider(pin, cap);
    w.GetBody(pin)->SetMass(1.5f);
    BodyId ball = w.CreateBody(BodyKind::Dynamic, {0, 0, 0}, Quaternion(1, 0, 0, 0));
    w.AddCollider(ball, Sphere(0.1f));
    // If the ball and pin moved on together, momentum would give 6 * 25 / 7.5 = 20 m/s, so a pin
    // speed above 10 can only come from a real hit.
    w.GetBody(ball)->SetMass(6);
    w.GetBody(ball)->SetCollisionDetection(CollisionDetectionMode::Continuous);
    w.GetBody(ball)->SetVelocity({0, 0, 25});
    for (int i = 0; i < 10; ++i) w.Step(0.02f);
    EXPECT_GT(w.GetBody(pin)->velocity().z, 10.0f);
}

// ---- determinism -------------------------------------------------------------------------------------

static std::vector<float> RunScene(uint32_t seed) {
    // A new world and a local generator state mean that nothing carries over from an earlier call.
    PhysicsWorld w;
    BodyId g = w.CreateBody(BodyKind::Static, {0, -0.5f, 0}, Quaternion(1, 0, 0, 0));
    w.AddCollider(g, Box({20, 1, 20}));
    std::vector<BodyId> ids;
    uint32_t s = seed;
    // A linear congruential generator held in s, which each call advances. Unsigned overflow wraps
    // by definition, and the top 24 bits divided by 2^24 give a value from 0 up to but not
    // including 1 that a float holds exactly.
    auto rnd = [&s] {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1u << 24);
    };
    for (int i = 0; i < 12; ++i) {
        // Bodies start 0.6 m apart in height. A box reaches at most 0.354 m from its centre and a
        // sphere 0.2, so neighbours do not overlap at the start however they are turned. The axis
        // has y 1, so it can be normalised.
        BodyId b = w.CreateBody(BodyKind::Dynamic, {rnd() * 2 - 1, 0.5f + float(i) * 0.6f, rnd() * 2 - 1},
                                glm::angleAxis(rnd() * 3.0f, glm::normalize(Vector3(rnd(), 1, rnd()))));
        w.AddCollider(b, i % 2 ? Sphere(0.2f) : Box({0.4f, 0.3f, 0.5f}));
        ids.push_back(b);
    }
    w.GetBody(ids[0])->AddForce({3, 0, 1}, ForceMode::Impulse);
    for (int i = 0; i < 300; ++i) w.Step(0.02f);
    // Seven floats per body, position then rotation, in creation order, so equal indices in two
    // results describe the same quantity.
    std::vector<float> out;
    for (auto id : ids) {
        Body* b = w.GetBody(id);
        for (float f : {b->position().x, b->position().y, b->position().z, b->rotation().w, b->rotation().x,
                        b->rotation().y, b->rotation().z})
            out.push_back(f);
    }
    return out;
}

TEST(Determinism, TwoFreshRunsAreBitIdentical) {
    auto a = RunScene(7);
    auto b = RunScene(7);
    ASSERT_EQ(a.size(), b.size());
    // Compares bytes instead of values within a tolerance, so a difference in the last bit fails.
    // Both runs happen in the same process and no stored numbers are involved.
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float)));
    // Another seed must give another result, which shows that the comparison can fail at all.
    auto c = RunScene(8);
    EXPECT_NE(0, std::memcmp(a.data(), c.data(), a.size() * sizeof(float)));
}

// A lane of many small triangles: a rolling ball stays on top and runs straight over the seams.
TEST(TriangleMesh, BallRollsAlongALaneOfTriangles) {
    auto m = std::make_shared<MeshData>();
    // Cells of 0.1 m: the lane is 1.2 m wide, from x -0.6 to 0.6, and 20 m long, with 12 * 200 * 2
    // = 4800 triangles.
    const int nx = 12, nz = 200;
    for (int z = 0; z <= nz; ++z)
        for (int x = 0; x <= nx; ++x) m->vertices.push_back({-0.6f + 0.1f * float(x), 0, 0.1f * float(z)});
    // Vertices were pushed row by row along x, with nx + 1 = 13 to a row, so at(1, 1) is 14.
    auto at = [&](int x, int z) { return uint32_t(z * (nx + 1) + x); };
    for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x) {
            // Both triangles of a cell are wound so that their normals point to +y, the side the
            // ball rolls on. They share the diagonal from (x, z + 1) to (x + 1, z).
            m->indices.insert(m->indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
            m->indices.insert(m->indices.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
        }
    for (bool ccd : {false, true}) {
        PhysicsWorld w;
        BodyId lane = w.CreateBody(BodyKind::Static, {0, 0, 0}, Quaternion(1, 0, 0, 0));
        ShapeDesc s;
        s.type = ShapeType::TriangleMesh;
        s.mesh = m;
        ASSERT_NE(w.AddCollider(lane, s), 0u);
        // At x 0.05 the ball runs down the middle of a column of cells and crosses each cell's
        // diagonal and cross edge. From z 1 it covers at most 16 m in 2 s, so it stays on the
        // lane.
        BodyId ball = w.CreateBody(BodyKind::Dynamic, {0.05f, 0.11f, 1}, Quaternion(1, 0, 0, 0));
        w.AddCollider(ball, Sphere(0.11f));
        Body& b = *w.GetBody(ball);
        // Rolling at the final speed takes 5.71 / 0.11, about 52 rad/s, far above the default cap.
        b.maxAngularVelocity = 100;
        b.SetCollisionDetection(ccd ? CollisionDetectionMode::Continuous : CollisionDetectionMode::Discrete);
        b.SetVelocity({0, 0, 8});
        // The worst values over the whole run are kept, so a short dip or sideways kick at one
        // seam fails the test even if the ball recovers.
        float lowest = 1, widest = 0;
        for (int i = 0; i < 100; ++i) {
            w.Step(0.02f);
            lowest = std::min(lowest, b.position().y);
            widest = std::max(widest, std::abs(b.position().x - 0.05f));
        }
        EXPECT_GT(lowest, 0.1f) << "ccd " << ccd;
        EXPECT_LT(widest, 0.02f) << "ccd " << ccd;
        // Sliding at first, then rolling at 5/7 of 8 m/s.
        EXPECT_NEAR(b.velocity().z, 8.0f * 5 / 7, 0.15f) << "ccd " << ccd;
        // Spin times radius equal to the forward speed means the sliding phase is over and the
        // ball rolls without slip.
        EXPECT_NEAR(b.angularVelocity().x * 0.11f, b.velocity().z, 0.05f) << "ccd " << ccd;
    }
}

TEST_F(Fixture, ForceAtAPointPushesAndTurns) {
    world.SetGravity({0, 0, 0});
    BodyId id = world.CreateBody(BodyKind::Dynamic, {0, 5, 0}, Quaternion(1, 0, 0, 0));
    world.AddCollider(id, Box({1, 1, 1}));
    Body& b = Dynamic(id);
    b.SetMass(2);
    b.SetInertiaTensor({0.5f, 0.5f, 0.5f});
    b.angularDrag = 0;
    // 10 N along +x applied 0.5 m above the centre: torque r x F = (0, 0, -5).
    b.AddForceAtPosition({10, 0, 0}, {0, 5.5f, 0}, ForceMode::Impulse);
    // Read before any step: an impulse changes the velocity at once, by 10 / 2 = 5.
    EXPECT_NEAR(b.velocity().x, 5.0f, 1e-5f);
    // The spin change is -5 / 0.5 = -10 rad/s. The band of 3 around -7 takes in both that raw
    // value and the clamped one, as the limit is only certain to hold after the step.
    EXPECT_NEAR(b.angularVelocity().z, -5.0f / 0.5f * 0.7f, 3.0f);  // clamped to 7 rad/s at the step
    world.Step(0.02f);
    EXPECT_NEAR(b.angularVelocity().z, -7.0f, 1e-4f);
}
