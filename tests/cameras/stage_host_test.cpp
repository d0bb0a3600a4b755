// With no host of their own the cameras register with the scene's stage controller, which keeps
// them and switches them off, and drives them through its camera relays.
#include <gtest/gtest.h>

#include "camera_test_support.h"
#include "game/stage/stage_flow_base.h"

using engine::Vector3;

TEST(StageHost, CamerasRegisterWithTheStageControllerAndFollowItsSwitches) {
    engine::World w;
    w.log().SetCapture(true);
    w.log().SetStderrLevel(engine::LogLevel::None);
    auto* stage = w.CreateGameObject("StageFlow").AddComponent<game::StageFlowBase>();
    engine::Transform& player = w.CreateGameObject("Player").transform();
    auto* playerCam = w.CreateGameObject("PlayerCamera").AddComponent<game::PlayerCamera>();
    playerCam->CangeCameraDataList.resize(6);
    auto* ballCam = w.CreateGameObject("BallCamera").AddComponent<game::BallCamera>();
    auto* endCam = w.CreateGameObject("GameEndCamera").AddComponent<game::GameEndCamera>();
    auto* lookdown = w.CreateGameObject("LookdownCamera").AddComponent<game::LookdownCamera>();
    w.RunFrames(1);

    EXPECT_EQ(stage->PlayerCamera(), playerCam);
    for (game::CameraBase* c : std::initializer_list<game::CameraBase*>{playerCam, ballCam, endCam, lookdown})
        EXPECT_FALSE(c->gameObject().activeSelf()) << c->gameObject().name;

    playerCam->SetMoveTarget(&player);
    playerCam->SetLookTarget(&player);
    stage->SwitchCamera(playerCam);
    EXPECT_TRUE(stage->GetIsPlayerCameraActive());
    // The stage's view-type step wraps from the last type to Normal.
    playerCam->SetCameraType(5);
    stage->ChangePlayerCameraType();
    EXPECT_EQ(playerCam->CameraType(), 0);
    EXPECT_EQ(playerCam->NowState(), game::PlayerCamera::State::Wait);

    stage->SetActiveLookdownCamera(true);
    EXPECT_TRUE(lookdown->gameObject().activeSelf());
    EXPECT_FALSE(playerCam->gameObject().activeSelf());

    // A lost stage stops the ball camera.
    engine::Transform& ball = w.CreateGameObject("Ball").transform();
    ballCam->SetTarget(&ball);
    stage->SwitchCamera(ballCam);
    w.RunFrames(1);
    const Vector3 before = ballCam->transform().position();
    stage->SetIsGameOver(true);
    ball.SetPosition({0, 0, 10});
    w.RunFrames(2);
    EXPECT_EQ(ballCam->transform().position(), before);
}
