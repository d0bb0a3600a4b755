// The pin-zoom, game-end and orbiting cameras and the GUI camera holder.
#include <gtest/gtest.h>

#include "camera_test_support.h"
#include "game/cameras/gui_camera.h"
#include "game/cameras/target_rotate_camera.h"

using camtest::CameraWorld;
using engine::Vector3;

namespace {

void ExpectLooksAt(const engine::Transform& cam, const Vector3& point) {
    EXPECT_NEAR(glm::dot(cam.forward(), glm::normalize(point - cam.position())), 1, 1e-5);
}

}  // namespace

TEST(PinZoomCamera, FramesItsParentSetFromBehindAlongTheSetsFacing) {
    CameraWorld w;
    engine::Transform& set = w.Object("Pins", {5, 1, 30}).transform();
    set.SetEulerAngles({0, 180, 0});
    auto* cam = w.Object("PinZoomCamera", {0, 0, 0}, &set).AddComponent<game::PinZoomCamera>();
    cam->distance = 4;
    cam->height = 2;
    cam->lookHeight = 0.2f;
    w.Frames(1);
    ASSERT_EQ(w.stage->zoom.get(), cam);
    EXPECT_FALSE(cam->gameObject().activeSelf());
    EXPECT_EQ(cam->Target(), &set);
    w.stage->SwitchCamera(*cam);  // placed at once, not a frame later
    EXPECT_NEAR(glm::distance(cam->transform().position(), Vector3(5, 3, 34)), 0, 1e-4);
    ExpectLooksAt(cam->transform(), {5, 1.2f, 30});
    // The set turns (a turning island): the camera keeps to the set's back.
    set.SetEulerAngles({0, 90, 0});
    w.Frames(1);
    EXPECT_NEAR(glm::distance(cam->transform().position(), Vector3(1, 3, 30)), 0, 1e-4);
}

TEST(GameEndCamera, LooksAtThePlayerFromTheFront) {
    CameraWorld w;
    engine::Transform& player = w.Object("Player", {1, 0.5f, 2}).transform();
    player.SetEulerAngles({0, 90, 0});
    auto* cam = w.Camera<game::GameEndCamera>("GameEndCamera", {0, 50, 0});
    cam->distance = 3;
    cam->height = 1.2f;
    cam->lookHeight = 1;
    w.Frames(1);
    ASSERT_EQ(w.stage->end.get(), cam);
    cam->SetTarget(&player);
    w.Frames(1);  // switched off: not moved
    EXPECT_EQ(cam->transform().position(), Vector3(0, 50, 0));
    w.stage->SwitchCamera(*cam);
    EXPECT_NEAR(glm::distance(cam->transform().position(), Vector3(4, 1.7f, 2)), 0, 1e-4);
    ExpectLooksAt(cam->transform(), {1, 1.5f, 2});
}

TEST(TargetRotateCamera, CirclesItsTargetOrAFixedPointAtASteadyRate) {
    CameraWorld w;
    engine::Transform& target = w.Object("Target", {0, 1, 0}).transform();
    auto* cam = w.Camera<game::TargetRotateCamera>("Orbit");
    cam->target = &target;
    cam->distance = 10;
    cam->height = 5;
    cam->lookHeight = 1;
    cam->firstAngle = 30;
    cam->rotateSpeed = 90;
    w.Frames(1);
    // Placed at the first angle, then turned by one frame's worth.
    Vector3 first = Vector3(0, 1, 0) - engine::quat::Euler(0, 30, 0) * engine::vec::forward * 10.0f;
    first.y = 6;
    EXPECT_NEAR(glm::distance(cam->transform().position(), first), 0, 1e-4);
    ExpectLooksAt(cam->transform(), {0, 2, 0});
    w.Frames(59);
    EXPECT_NEAR(cam->AngleY(), 30 + 90, 1e-2);
    // Setting a target places it at once at the current angle.
    cam->SetTarget(&target);
    EXPECT_NEAR(glm::distance(cam->transform().position(), Vector3(-10 * std::sin(120 * engine::kDeg2Rad), 6,
                                                                   -10 * std::cos(120 * engine::kDeg2Rad))),
                0, 1e-3);
    // A fixed point wins when asked for, even with a target set.
    cam->SetIsTargetPosition(true);
    cam->SetTargetPosition({20, 0, 20});
    EXPECT_NEAR(cam->transform().position().y, 5, 1e-4);
    ExpectLooksAt(cam->transform(), {20, 1, 20});
}

TEST(GUICamera, LiftsItselfByTheScaledAmountAtStart) {
    CameraWorld w;
    w.stage->scaleY = 2;
    auto* holder = w.Object("GUICamera", {5, 5, -10}).AddComponent<game::GUICamera>();
    holder->upCamera = 30;
    w.Frames(1);
    EXPECT_EQ(holder->transform().position(), Vector3(0, 60, -10));
}
