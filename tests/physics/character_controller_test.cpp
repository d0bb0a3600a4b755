// The character controller walks the way a player's character does: slides along walls, climbs
// small steps and gentle slopes, stops at steep ones and at rigid bodies without pushing them.
#include "engine/physics/character_controller.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "physics_test_support.h"

using namespace engine;
using phystest::J;
using phystest::Steps;

namespace {

// The player's feet are at its transform: centre y 1 minus half the height of 2. The scene sets no
// step or slope limit, so the tests rely on the controller's defaults to pass 0.2 m and 25 degrees
// and to refuse 0.5 m and 60 degrees.
const char* kYard = R"({"objects": [
  {"name": "Floor", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Wall", "transform": {"position": [2.1, 1, 0]}, "components": [{"type": "BoxCollider", "size": [0.2, 2, 40]}]},
  {"name": "Step", "transform": {"position": [-2, 0.1, 5]}, "components": [{"type": "BoxCollider", "size": [2, 0.2, 2]}]},
  {"name": "Ledge", "transform": {"position": [-6, 0.25, 5]}, "components": [{"type": "BoxCollider", "size": [2, 0.5, 2]}]},
  {"name": "Gentle", "transform": {"position": [-2, 0, -3], "rotation": [25, 0, 0]},
   "components": [{"type": "BoxCollider", "size": [2, 0.2, 8]}]},
  {"name": "Steep", "transform": {"position": [-6, 0, -3], "rotation": [60, 0, 0]},
   "components": [{"type": "BoxCollider", "size": [2, 0.2, 8]}]},
  {"name": "Zone", "transform": {"position": [0, 1, -2]}, "components": [{"type": "BoxCollider", "size": [1, 2, 1], "isTrigger": true}]},
  {"name": "Player", "components": [{"type": "CharacterController", "radius": 0.3, "height": 2, "center": [0, 1, 0]},
                                    {"type": "ContactLog"}]}
]})";

struct Walk : ::testing::Test {
    // Declared before the world because the world is built from it; members are destroyed in
    // reverse order, so the world goes first.
    phystest::TempAssets assets;
    std::unique_ptr<World> w = phystest::MakeWorld(assets);
    CharacterController* cc = nullptr;
    // A fatal failure in SetUp skips the test body, so the tests use cc without checking it. The
    // world owns the controller.
    void SetUp() override {
        ASSERT_TRUE(w->LoadSceneFromJson(Json::parse(kYard), "test"));
        cc = w->Find("Player")->GetComponent<CharacterController>();
        ASSERT_TRUE(cc->InSimulation());
    }
    Vector3 Pos() { return w->Find("Player")->transform().position(); }
    // The step after the teleport lets the simulation take up the new transform before the next
    // Move.
    void Place(Vector3 p) {
        w->Find("Player")->transform().SetPosition(p);
        Steps(*w, 1);
    }
    // Moves in small pieces, as a frame-by-frame walk does.
    void Go(Vector3 total, int pieces = 60) {
        // No physics step runs between the pieces, so Move itself must update the position Pos
        // reads. Go({6, 0, 0}) makes 60 moves of 0.1 m.
        for (int i = 0; i < pieces; ++i) cc->Move(total / float(pieces));
    }
};

}  // namespace

TEST_F(Walk, StopsAtAWallAndSlidesAlongIt) {
    Go({6, 0, 0});
    // The wall's near face is at 2.1 - 0.1 = 2.0, and the centre stops one radius short of it.
    EXPECT_NEAR(Pos().x, 2.0f - 0.3f, 0.02f);
    EXPECT_NEAR(Pos().y, 0.0f, 0.02f) << "no sinking, no climbing";
    EXPECT_TRUE(cc->collisionFlags() & CollisionSides);
    Go({3, 0, 3});
    EXPECT_NEAR(Pos().x, 1.7f, 0.02f);
    EXPECT_NEAR(Pos().z, 3.0f, 0.05f) << "the tangential part is kept";
}

TEST_F(Walk, ClimbsASmallStepButNotALedge) {
    Place({-2, 0, 2});
    Go({0, 0, 3});
    EXPECT_NEAR(Pos().y, 0.2f, 0.02f);
    EXPECT_NEAR(Pos().z, 5.0f, 0.02f);
    // The walk has no downward part, yet the last Move must still report the ground under the
    // step.
    EXPECT_TRUE(cc->isGrounded());
    Place({-6, 0, 2});
    Go({0, 0, 3});
    EXPECT_NEAR(Pos().y, 0.0f, 0.02f);
    EXPECT_NEAR(Pos().z, 4.0f - 0.3f, 0.03f);
}

TEST_F(Walk, WalksUpAGentleSlopeAndIsStoppedByASteepOne) {
    // Both ramps come out of the floor at z = -3 and rise towards -z.
    Place({-2, 0, -1});
    Go({0, 0, -5}, 120);
    // The ramp's surface is about 1.3 m high at z = -5.5, so 0.8 leaves a wide margin.
    EXPECT_GT(Pos().y, 0.8f) << "climbed the 25 degree ramp";
    EXPECT_LT(Pos().z, -5.5f);
    Place({-6, 0, -1});
    Go({0, 0, -5}, 120);
    EXPECT_LT(Pos().y, 0.35f) << "a 60 degree ramp is a wall";
    EXPECT_GT(Pos().z, -3.5f);
}

TEST_F(Walk, GroundedOnlyAfterTouchingGround) {
    cc->Move({0, -0.05f, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Pos().y, 0.0f, 0.02f);
    Place({0, 3, 0});
    // The flag follows the latest Move: a short drop in mid-air has to clear the value left from
    // standing on the floor.
    cc->Move({0, -0.05f, 0});
    EXPECT_FALSE(cc->isGrounded());
    cc->Move({0, -5, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Pos().y, 0.0f, 0.02f);
}

TEST_F(Walk, BlockedByARigidBodyWithoutPushingIt) {
    GameObject& crate = w->CreateGameObject("Crate");
    crate.transform().SetPosition({0, 0.25f, 2});
    crate.AddComponent<Rigidbody>()->mass = 5;
    crate.AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    Steps(*w, 30);
    Vector3 before = crate.transform().position();
    for (int i = 0; i < 60; ++i) {
        cc->Move({0, 0, 0.05f});
        Steps(*w, 1);
    }
    // The moves add up to 3 m, which would end beyond the crate. Its near face is at 1.75, so the
    // centre must stay below 1.48, tolerance included.
    EXPECT_LT(Pos().z, 2.0f - 0.25f - 0.3f + 0.03f);
    EXPECT_NEAR(crate.transform().position().z, before.z, 0.01f);
}

// The zone spans z -2.5 to -1.5; with the radius the overlap lasts from about -1.2 to -2.8. The 4
// m walk passes right through, and stepping after every Move gives the simulation the chance to
// report both ends.
TEST_F(Walk, EntersTriggerVolumes) {
    for (int i = 0; i < 40; ++i) {
        cc->Move({0, 0, -0.1f});
        Steps(*w, 1);
    }
    EXPECT_EQ(J(*w).Count("Player.TriggerEnter:Zone"), 1);
    EXPECT_EQ(J(*w).Count("Player.TriggerExit:Zone"), 1);
}
