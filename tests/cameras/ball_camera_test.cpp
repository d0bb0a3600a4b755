// The ball camera: gradual turn towards a new direction, the last lane direction kept, freezing out
// of bounds and when the stage is lost, and where it stands when switched on.
#include <gtest/gtest.h>

#include "camera_test_support.h"

using camtest::CameraWorld;
using engine::Vector3;
using game::BallCamera;

namespace {

// Stands in for the ball: rolls at a set velocity and, while over a lane, tells the camera its
// horizontal direction of travel every frame, as the ball does.
class TestLaneBall : public engine::Behaviour {
  public:
    Vector3 velocity{0, 0, 0};
    bool overLane = true;
    engine::Ref<BallCamera> camera;

    void Update() override {
        transform().SetPosition(transform().position() + velocity * world().time().deltaTime);
        if (overLane && camera) camera->SetMoveDirection(velocity);
    }
    static void Reflect(engine::TypeInfo<TestLaneBall>&) {}
};

struct BallRig {
    CameraWorld w;
    TestLaneBall* ball = nullptr;
    BallCamera* cam = nullptr;

    BallRig() {
        ball = w.Object("Ball", {0, 0.5f, 0}).AddComponent<TestLaneBall>();
        cam = w.Camera<BallCamera>("BallCamera", {3, 7, -20});
        ball->camera = cam;
        w.Frames(1);  // registered and switched off
        cam->SetTarget(&ball->transform());
        cam->SetMoveDirection({0, 0, 4});  // the throw force
        w.stage->SwitchCamera(*cam);
    }
    // The fraction of the way the view direction has come from `from` towards `to`.
    float Closed(Vector3 from, Vector3 to) const {
        return 1 - glm::length(cam->TargetDirection() - to) / glm::length(from - to);
    }
};

}  // namespace

ENGINE_REGISTER_COMPONENT(TestLaneBall);

TEST(BallCamera, SwitchedOnItStandsAtItsScenePlaceAtTheBallsHeightThenChasesFromBehind) {
    CameraWorld w;
    engine::Transform& ball = w.Object("Ball", {1, 2, 30}).transform();
    auto* cam = w.Camera<BallCamera>("BallCamera", {3, 7, -20});
    w.Frames(1);
    ASSERT_EQ(w.stage->ball.get(), cam);
    EXPECT_FALSE(cam->gameObject().activeSelf());
    cam->SetTarget(&ball);
    cam->SetMoveDirection({0, 9, 2});  // only the horizontal part counts
    EXPECT_NEAR(glm::distance(cam->MoveDirection(), Vector3(0, 0, 1)), 0, 1e-6);
    w.stage->SwitchCamera(*cam);
    EXPECT_NEAR(glm::distance(cam->transform().position(), Vector3(3, 2 + 5, -20)), 0, 1e-5);
    w.Frames(1);
    EXPECT_NEAR(glm::distance(cam->transform().position(), Vector3(1, 7, 20)), 0, 1e-4);
    EXPECT_NEAR(glm::dot(cam->transform().forward(), glm::normalize(Vector3(0, -5, 10))), 1, 1e-5);
}

// Just after the release the character stands between the camera and the ball: the camera stays
// ahead of it, closing in on the ball, and draws back to its distance as the ball rolls away. A
// ball sinking in the sea is watched from above the surface.
TEST(BallCamera, StaysOutOfTheCharacterAndAboveTheWater) {
    BallRig rig;
    rig.cam->distance = 4;
    rig.cam->height = 1.6f;
    rig.cam->minHeight = 0.3f;
    engine::Transform& player = rig.w.Object("Player", {0, 0, -1.5f}).transform();
    rig.w.stage->playerTransform = &player;
    // The ball 1.5 m, 3 m and 8 m ahead of the character: the camera waits the clearance ahead of
    // the character until the ball is its full distance away, then follows.
    for (auto [ballZ, cameraZ] : {std::pair{0.0f, -0.7f}, std::pair{1.5f, -0.7f}, std::pair{6.5f, 2.5f}}) {
        SCOPED_TRACE(ballZ);
        rig.ball->transform().SetPosition({0, 0.1f, ballZ});
        rig.w.Frames(1);
        EXPECT_NEAR(rig.cam->transform().position().z, cameraZ, 1e-3);
        EXPECT_NEAR(rig.cam->transform().position().y, 0.1f + 1.6f, 1e-3);
    }
    rig.ball->transform().SetPosition({0, -3, 12});  // sunk in the sea
    rig.w.Frames(1);
    EXPECT_NEAR(rig.cam->transform().position().y, 0.3f, 1e-4);
    EXPECT_LT(rig.cam->transform().forward().y, 0);  // looking down into the water
}

TEST(BallCamera, ADirectionChangeIsClosedAbout64PercentInOneSecond) {
    BallRig rig;
    rig.ball->overLane = false;
    rig.w.Frames(1);
    ASSERT_NEAR(glm::distance(rig.cam->TargetDirection(), Vector3(0, 0, 1)), 0, 1e-6);
    rig.cam->SetMoveDirection({1, 0, 0});
    rig.w.Frames(60);
    // 1 - (1 - 1/60)^60
    EXPECT_NEAR(rig.Closed({0, 0, 1}, {1, 0, 0}), 0.636f, 0.005f);
    // The camera stands behind the ball along the current view direction.
    const Vector3 dir = glm::normalize(rig.cam->TargetDirection());
    const Vector3 ballPos = rig.ball->transform().position();
    Vector3 expected = ballPos - dir * 10.0f;
    expected.y = ballPos.y + 5;
    EXPECT_NEAR(glm::distance(rig.cam->transform().position(), expected), 0, 1e-3);
}

TEST(BallCamera, OffTheLaneItKeepsTurningTowardsTheLastLaneDirection) {
    BallRig rig;
    const Vector3 lane = glm::normalize(Vector3(1, 0, 1));
    rig.ball->velocity = lane * 6.0f;
    rig.w.Frames(30);
    // Leaves the lane and skids sideways; a stop on the lane (no horizontal motion) changes nothing either.
    rig.ball->overLane = false;
    rig.ball->velocity = {-5, 0, 0};
    rig.w.Frames(30);
    rig.ball->overLane = true;
    rig.ball->velocity = {0, -1, 0};
    rig.w.Frames(240);
    EXPECT_NEAR(glm::distance(rig.cam->MoveDirection(), lane), 0, 1e-5);
    EXPECT_GT(rig.Closed({0, 0, 1}, lane), 0.98f);
    EXPECT_NEAR(camtest::Yaw(rig.cam->transform().forward()), 45, 2);
}

TEST(BallCamera, StandsStillOutOfBoundsAndWhenTheStageIsLost) {
    BallRig rig;
    rig.ball->velocity = {0, 0, 5};
    rig.w.Frames(10);
    rig.cam->InOB();
    const Vector3 frozen = rig.cam->transform().position();
    const engine::Quaternion rot = rig.cam->transform().rotation();
    rig.cam->SetMoveDirection({1, 0, 0});
    rig.w.Frames(60);
    EXPECT_EQ(rig.cam->transform().position(), frozen);
    EXPECT_EQ(rig.cam->transform().rotation(), rot);
    rig.cam->OutOB();
    rig.w.Frames(1);
    EXPECT_GT(glm::distance(rig.cam->transform().position(), frozen), 1.0f);

    rig.w.stage->gameOver = true;
    const Vector3 lost = rig.cam->transform().position();
    rig.w.Frames(30);
    EXPECT_EQ(rig.cam->transform().position(), lost);
}
