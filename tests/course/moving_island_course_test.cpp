// Courses with moving islands, loaded as the game opens them: the pins riding a drifting deck
// stand when the ball comes near and frees them, and stay standing until something hits them; a
// ferry that stops under the ball frees the fixed deck's pins that the islands' start made ride.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/move_island.h"
#include "game/actors/move_sphere.h"
#include "game/actors/pin.h"
#include "game/actors/pin_manager.h"
#include "game/actors/pins.h"
#include "support/course_world.h"

namespace {

struct Course : testsupport::CourseWorld {
    explicit Course(const std::string& scene) : CourseWorld(scene, "strike-moving-course") {}
    int Standing() {
        int n = 0;
        for (auto* p : w.FindObjectsOfType<game::Pin>()) n += p->IsAlive() && !p->IsLying();
        return n;
    }
};

TEST(MovingIslandCourse, PinsFreedFromADriftingDeckStillStand) {
    for (const char* scene : {"Stage204", "Stage208"}) {
        Course c(scene);
        c.w.RunFrames(150);  // the deck drifts with its pins carried
        auto pins = c.w.FindObjectsOfType<game::Pin>();
        ASSERT_EQ(pins.size(), 10u) << scene;
        for (auto* p : pins) EXPECT_TRUE(p->GetComponent<engine::Rigidbody>()->isKinematic) << scene;
        // What the trigger sphere does as the ball comes near: the island stops, its pins go free.
        auto* island = c.w.FindObjectOfType<game::MoveIsland>();
        ASSERT_NE(island, nullptr) << scene;
        island->Pause();
        std::vector<game::Pins*> sets;
        for (auto* s : c.w.FindObjectsOfType<game::Pins>()) sets.push_back(s);
        c.w.FindObjectOfType<game::PinManager>()->SetKinematicPins(sets, false);
        c.w.RunFrames(120);
        for (auto* p : pins) EXPECT_FALSE(p->GetComponent<engine::Rigidbody>()->isKinematic) << scene;
        EXPECT_EQ(c.Standing(), 10) << scene;
    }
}

TEST(MovingIslandCourse, TheFerryFreesTheFixedPinsItsRideHeld) {
    // The island-start event makes every set ride, the fixed deck's too: the bridge's sphere must
    // free them, or the ball meets ten immovable pins.
    Course c("Stage207");
    c.w.RunFrames(150);
    auto pins = c.w.FindObjectsOfType<game::Pin>();
    ASSERT_EQ(pins.size(), 10u);
    for (auto* p : pins) EXPECT_TRUE(p->GetComponent<engine::Rigidbody>()->isKinematic);
    auto* sphere = c.w.FindObjectOfType<game::MoveSphere>();
    ASSERT_NE(sphere, nullptr);
    // A ball dropped into the sphere, as one rolling over the ferry.
    auto& ball = c.w.CreateGameObject("TestBall");
    ball.tag = "Ball";
    ball.transform().SetPosition(sphere->transform().position() + engine::Vector3(0, 0.5f, 0));
    ball.AddComponent<engine::SphereCollider>()->radius = 0.1f;
    ball.AddComponent<engine::Rigidbody>();
    const engine::Vector3 ferry = sphere->parent->position();
    c.w.RunFrames(30);
    for (auto* p : pins) EXPECT_FALSE(p->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_EQ(c.Standing(), 10);
    // The ferry stopped under the ball.
    EXPECT_LT(glm::length(sphere->parent->position() - ferry), 0.05f);
}

}  // namespace
