// With no host of their own the cameras register with the scene's stage controller, which keeps
// them and switches them off, and drives them through one throw with its camera relays.
#include <gtest/gtest.h>

#include "camera_test_support.h"
#include "game/stage/stage_flow_base.h"

using engine::Vector3;

namespace {

// Stand-ins for the character and the ball: they register as the real ones do and otherwise only
// stand where the test puts them.
class TestPlayer : public game::PlayerPort {
  public:
    void Start() override { game::StageFlowBase::Instance(world())->RegisterPlayer(this); }
    void SetBallSelecter(game::BallSelecterPort*) override {}
    void StartIdle() override {}
    void StartShot(Vector3) override {}
    void StartShotWait() override {}
    void StartResult(game::AnimatorResultParam) override {}
    void StartGameClear(game::AnimatorResultParam) override {}
    game::AnimatorResultParam GetAnimatorResultParam() const override {
        return game::AnimatorResultParam::Idle;
    }
    bool IsWait() const override { return true; }
    static void Reflect(engine::TypeInfo<TestPlayer>&) {}
};

class TestBall : public game::BallPort {
  public:
    void Start() override { game::StageFlowBase::Instance(world())->RegisterBall(this); }
    void Wait() override {}
    void Shot(Vector3) override {}
    void PlayImpactSE() override {}
    void StopWaitShotEnd() override {}
    void AddFirstTorque(Vector3) override {}
    void AddSpinControllerTorque(Vector3) override {}
    game::BallType Type() const override { return game::BallType::Soccer; }
    game::BallWeightType Weight() const override { return game::BallWeightType::Middle; }
    static void Reflect(engine::TypeInfo<TestBall>&) {}
};

}  // namespace

ENGINE_REGISTER_COMPONENT(TestPlayer);
ENGINE_REGISTER_COMPONENT(TestBall);

TEST(StageHost, OneThrowGoesPlayerBallPinZoomThenEndCamera) {
    engine::World w;
    w.log().SetCapture(true);
    w.log().SetStderrLevel(engine::LogLevel::None);
    auto* stage = w.CreateGameObject("StageFlow").AddComponent<game::StageFlowBase>();
    auto* playerCam = w.CreateGameObject("PlayerCamera").AddComponent<game::PlayerCamera>();
    playerCam->CangeCameraDataList.resize(6);
    auto* ballCam = w.CreateGameObject("BallCamera").AddComponent<game::BallCamera>();
    auto* endCam = w.CreateGameObject("GameEndCamera").AddComponent<game::GameEndCamera>();
    engine::GameObject& set = w.CreateGameObject("Pins");
    set.transform().SetPosition({0, 0, 30});
    auto* zoomCam = w.CreateGameObject("PinZoomCamera", &set.transform()).AddComponent<game::PinZoomCamera>();
    auto* player = w.CreateGameObject("Player").AddComponent<TestPlayer>();
    player->transform().SetEulerAngles({0, 20, 0});
    auto* ball = w.CreateGameObject("Ball").AddComponent<TestBall>();
    w.RunFrames(1);

    // Both registered: the turn begins on the player camera, snapped behind the character.
    auto active = [&] {
        std::string on;
        for (game::CameraBase* c :
             std::initializer_list<game::CameraBase*>{playerCam, ballCam, endCam, zoomCam})
            if (c->gameObject().activeSelf()) on += c->gameObject().name;
        return on;
    };
    EXPECT_EQ(active(), "PlayerCamera");
    EXPECT_EQ(playerCam->NowState(), game::PlayerCamera::State::Wait);
    EXPECT_NEAR(playerCam->CurrentRotationAngle(), 20, 1e-3);
    EXPECT_EQ(endCam->Target(), &player->transform());

    stage->SetPlayerCameraState(game::PlayerCamera::State::ShotWait);
    stage->ShotBall({0, 2, 6});
    w.RunFrames(17);  // 0.28 s
    EXPECT_EQ(active(), "PlayerCamera");
    w.RunFrames(2);
    EXPECT_EQ(active(), "BallCamera");
    EXPECT_EQ(ballCam->Target(), &ball->transform());
    EXPECT_NEAR(glm::distance(ballCam->MoveDirection(), Vector3(0, 0, 1)), 0, 1e-5);

    // The ball reaches the set: the set hands its zoom camera to the stage and asks for it.
    ball->transform().SetPosition({0, 0.1f, 28});
    stage->RegisterPinZoomCamera(zoomCam);
    stage->SetActivePinZoomCamera(true);
    EXPECT_EQ(active(), "PinZoomCamera");
    EXPECT_NEAR(glm::distance(zoomCam->transform().position(), Vector3(0, 5, 20)), 0, 1e-4);

    // Scored with a reaction (not Wait): the end camera looks at the character.
    stage->ScoreResult();
    w.RunFor(1.2f);
    EXPECT_EQ(active(), "GameEndCamera");
    EXPECT_GT(glm::dot(endCam->transform().forward(), -player->transform().forward()), 0.5f);
}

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
