// The player camera: ramped turn, settle rule, stillness while aiming, the anchor of a throw, the
// two snaps and the view-type steps.
#include <gtest/gtest.h>

#include "camera_test_support.h"

using camtest::CameraWorld;
using camtest::kFrame;
using engine::Vector3;
using game::PlayerCamera;
using State = game::PlayerCamera::State;

namespace {

std::vector<game::CangeCameraData> SixViews() {
    std::vector<game::CangeCameraData> v(6);
    const char* names[] = {"Normal", "BirdView", "Down", "Up", "Left", "Right"};
    for (int i = 0; i < 6; ++i) v[size_t(i)].name = names[i];
    v[1].addHeight = 6;
    v[2].addHeight = -0.4f;
    v[2].addLookAt = {0, 0.6f, 0};
    v[3].addHeight = 2;
    v[4].addRot = 30;
    v[5].addRot = -30;
    v[5].addPosition = {0.5f, 0, 0};
    return v;
}

// A player at the origin facing playerYaw, and its camera switched on by the stage stand-in.
struct PlayerRig {
    CameraWorld w;
    engine::Transform* player = nullptr;
    PlayerCamera* cam = nullptr;

    explicit PlayerRig(float playerYaw = 0, float cameraYaw = 0, float cameraY = 0, bool onIsland = false) {
        engine::Transform* parent = nullptr;
        if (onIsland) {
            parent = &w.Object("Island", {10, 2, 0}).transform();
            parent->SetRotation(engine::quat::Euler(0, 90, 0));
        }
        player = &w.Object("Player", {0, 0, 0}, parent).transform();
        player->SetLocalPosition({0, 0, 0});
        player->SetLocalEulerAngles({0, playerYaw, 0});
        engine::GameObject& camObj = w.Object("PlayerCamera", {0, cameraY, -5}, parent);
        camObj.transform().SetLocalPosition({0, cameraY, -5});
        camObj.transform().SetLocalEulerAngles({0, cameraYaw, 0});
        cam = camObj.AddComponent<PlayerCamera>();
        cam->lookAtHeight = 1.0f;
        cam->CangeCameraDataList = SixViews();
        w.Frames(1);  // Start: Move, own yaw, registered (and switched off)
        cam->SetMoveTarget(player);
        cam->SetLookTarget(player);
        w.stage->SwitchCamera(*cam);
    }
    Vector3 Pos() const { return cam->transform().position(); }
    Vector3 LookDirection() const { return cam->transform().forward(); }
};

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

TEST(PlayerCamera, RegistersSwitchedOffAndStartsTurningFromItsOwnYaw) {
    PlayerRig rig(90, 20);
    EXPECT_EQ(rig.w.stage->player.get(), rig.cam);
    EXPECT_EQ(rig.cam->NowState(), State::Move);
    EXPECT_NEAR(rig.cam->CurrentRotationAngle(), 20, 1e-3);
}

TEST(PlayerCamera, TurnStartsSlowlyAsItsRateRampsByAFixedStepPerFrame) {
    PlayerRig rig(90, 0);
    // After one frame the factor is 0.005 × 1 × dt: the yaw moved 90 × 0.005 / 60 degrees, not 90 / 60.
    rig.w.Frames(1);
    EXPECT_NEAR(rig.cam->RotAdjust(), 0.005f, 1e-6);
    EXPECT_NEAR(rig.cam->CurrentRotationAngle(), 90 * 0.005f / 60, 1e-4);
    // One second in, only about a seventh of the turn is done (an unramped follow would have done 63 %).
    rig.w.Frames(59);
    const float done = rig.cam->CurrentRotationAngle() / 90;
    EXPECT_GT(done, 0.10f);
    EXPECT_LT(done, 0.20f);
    struct Case {
        int frame;
        float rotAdjust;
    };
    for (Case c : {Case{100, 0.5f}, Case{200, 1.0f}, Case{300, 1.0f}}) {
        rig.w.Frames(c.frame - int(rig.w.world->time().frameCount - 1));
        ASSERT_EQ(rig.cam->NowState(), State::Move) << "frame " << c.frame;
        EXPECT_NEAR(rig.cam->RotAdjust(), c.rotAdjust, 1e-4) << "frame " << c.frame;
    }
    // It settles within a degree, waits and drops the ramp.
    rig.w.Frames(300);
    EXPECT_EQ(rig.cam->NowState(), State::Wait);
    EXPECT_LE(std::abs(engine::mathf::DeltaAngle(rig.cam->CurrentRotationAngle(), 90)), 1.0f);
    EXPECT_EQ(rig.cam->RotAdjust(), 0.0f);
    EXPECT_NEAR(camtest::Yaw(Flat(rig.LookDirection())), 90, 1.5);
}

TEST(PlayerCamera, TurnEndsOnlyWhenYawAndHeightHaveBothSettled) {
    // No damping, so the errors stay what the case sets: yaw error from the camera's own yaw,
    // height error from its height against the rest height (player 0 + height 0.6).
    struct Case {
        float playerYaw, cameraYaw, cameraY;
        State expected;
    };
    const Case cases[] = {
        {0.9f, 0, 0.6f - 0.45f, State::Wait},  // both inside
        {1.1f, 0, 0.6f - 0.45f, State::Move},  // yaw outside
        {0.9f, 0, 0.6f - 0.55f, State::Move},  // height outside (below)
        {0.9f, 0, 0.6f + 0.55f, State::Move},  // height outside (above)
        {0.3f, 359.5f, 0.6f, State::Wait},     // across north: 0.8 degrees the short way
        {180, 0, 0.6f, State::Move},
    };
    for (const Case& c : cases) {
        PlayerRig rig(c.playerYaw, c.cameraYaw, c.cameraY);
        rig.cam->rotationDamping = 0;
        rig.cam->heightDamping = 0;
        rig.w.Frames(3);
        EXPECT_EQ(rig.cam->NowState(), c.expected)
            << "player yaw " << c.playerYaw << ", camera yaw " << c.cameraYaw << ", camera y " << c.cameraY;
    }
}

TEST(PlayerCamera, InWaitThePlayerAimsAcrossTheWholeArcAndTheViewHolds) {
    PlayerRig rig(0, 0);
    rig.w.Frames(1);
    rig.cam->UpdateImmediatelyAll();
    ASSERT_EQ(rig.cam->NowState(), State::Wait);
    const Vector3 pos = rig.Pos();
    const engine::Quaternion rot = rig.cam->transform().rotation();
    // A sweep from -40 to +40 degrees and back, a frame at a time.
    for (int i = 0; i <= 160; ++i) {
        const float yaw = i <= 80 ? -40.0f + i : 120.0f - i;
        rig.player->SetLocalEulerAngles({0, yaw, 0});
        rig.w.Frames(1);
        ASSERT_NEAR(glm::distance(rig.Pos(), pos), 0, 1e-4) << "aim " << yaw;
        ASSERT_LT(engine::quat::Angle(rig.cam->transform().rotation(), rot), 0.01f) << "aim " << yaw;
    }
    EXPECT_EQ(rig.cam->NowState(), State::Wait);
    // A sideways walk is followed without turning.
    rig.player->SetLocalPosition({0.5f, 0, 0});
    rig.w.Frames(1);
    EXPECT_NEAR(rig.Pos().x, pos.x + 0.5f, 1e-4);
    EXPECT_NEAR(rig.cam->CurrentRotationAngle(), 0, 1e-4);
}

TEST(PlayerCamera, ShotWaitStaysWhereTheThrowStartedAndALockHoldsEverything) {
    PlayerRig rig(0, 0);
    rig.w.Frames(1);
    rig.cam->UpdateImmediatelyAll();
    const Vector3 start = rig.Pos();
    rig.cam->SetNowState(State::ShotWait);
    rig.w.Frames(1);
    rig.player->SetLocalPosition({0, 0, 1.5f});  // the run-up
    rig.w.Frames(10);
    EXPECT_NEAR(glm::distance(rig.Pos(), start), 0, 1e-4);
    // It still looks at the player where it is now.
    EXPECT_NEAR(glm::dot(rig.LookDirection(), glm::normalize(Vector3(0, 1, 1.5f) - start)), 1, 1e-4);

    rig.cam->SetNowState(State::Wait);
    rig.cam->SetLock(true);
    rig.w.Frames(10);
    EXPECT_NEAR(glm::distance(rig.Pos(), start), 0, 1e-4);
    rig.cam->SetLock(false);
    rig.w.Frames(1);
    EXPECT_NEAR(rig.Pos().z, 1.5f - 5, 1e-4);
}

TEST(PlayerCamera, SnapsPutItBehindThePlayerHighThenSettlingOrExactly) {
    struct Case {
        bool all;
        float aboveRest;  // camera height over the rest height just after the snap, at 60 fps
    };
    for (Case c : {Case{false, 3.0f - 3.0f * 2.0f * kFrame}, Case{true, 0.0f}}) {
        // On an island turned 90 degrees and lifted 2: the player faces 30 degrees on it, 120 in the world.
        PlayerRig rig(30, 0, 0, true);
        rig.w.Frames(1);
        if (c.all)
            rig.cam->UpdateImmediatelyAll();
        else
            rig.cam->UpdateImmediately();
        EXPECT_EQ(rig.cam->NowState(), State::Wait);
        EXPECT_NEAR(rig.cam->CurrentRotationAngle(), 30, 1e-3);
        const Vector3 player = rig.player->position();
        const Vector3 behind = player - engine::quat::Euler(0, 120, 0) * engine::vec::forward * 5.0f;
        EXPECT_NEAR(rig.Pos().x, behind.x, 1e-3) << (c.all ? "all" : "immediately");
        EXPECT_NEAR(rig.Pos().z, behind.z, 1e-3);
        const float rest = player.y + 0.6f;
        EXPECT_NEAR(rig.Pos().y, rest + c.aboveRest, 1e-3);
        EXPECT_NEAR(glm::dot(rig.LookDirection(), glm::normalize(player + Vector3(0, 1, 0) - rig.Pos())), 1,
                    1e-4);
        // Either way it comes to rest height in the following frames.
        rig.w.Frames(240);
        EXPECT_NEAR(rig.Pos().y, rest, 0.01f);
        EXPECT_NEAR(camtest::Yaw(Flat(rig.LookDirection())), 120, 0.1);
    }
}

TEST(PlayerCamera, ViewTypeStepsThroughAllSixAndWrapsToNormal) {
    for (int t = 0; t < 6; ++t) EXPECT_EQ(PlayerCamera::NextCameraType(t), (t + 1) % 6);
    PlayerRig rig(0, 0);
    rig.w.Frames(1);
    EXPECT_EQ(rig.cam->GetCangeCameraTypeMax(), 6);
    rig.cam->UpdateImmediatelyAll();
    const Vector3 normal = rig.Pos();
    // The stage's step: next type, then an exact snap. Each view differs from Normal; after the
    // sixth step the view is Normal again.
    std::vector<Vector3> seen;
    for (int i = 0; i < 6; ++i) {
        rig.cam->SetCameraType(PlayerCamera::NextCameraType(rig.cam->CameraType()));
        rig.cam->UpdateImmediatelyAll();
        seen.push_back(rig.Pos());
    }
    EXPECT_EQ(rig.cam->CameraType(), 0);
    for (int i = 0; i < 5; ++i) EXPECT_GT(glm::distance(seen[size_t(i)], normal), 0.1f) << "type " << i + 1;
    EXPECT_NEAR(glm::distance(seen[5], normal), 0, 1e-4);
    // Right: turned -30 degrees, then moved 0.5 along x.
    rig.cam->SetCameraType(5);
    rig.cam->UpdateImmediatelyAll();
    const Vector3 right =
        -(engine::quat::Euler(0, -30, 0) * engine::vec::forward * 5.0f) + Vector3(0.5f, 0, 0);
    EXPECT_NEAR(rig.Pos().x, right.x, 1e-3);
    EXPECT_NEAR(rig.Pos().z, right.z, 1e-3);

    rig.cam->SetCameraType(6);
    EXPECT_EQ(rig.cam->CameraType(), 0);
    EXPECT_TRUE(rig.w.world->log().ContainsPart("camera type 6 out of range"));
}

TEST(PlayerCamera, AShortViewListIsReportedAndTheCameraStillFollows) {
    CameraWorld w;
    engine::Transform& player = w.Object("Player").transform();
    auto* cam = w.Camera<PlayerCamera>("PlayerCamera", {0, 0, -5});
    cam->CangeCameraDataList.resize(2);
    w.Frames(1);
    EXPECT_TRUE(w.world->log().ContainsPart("CangeCameraDataList holds 2 entries, needs 6"));
    cam->SetMoveTarget(&player);
    cam->SetLookTarget(&player);
    w.stage->SwitchCamera(*cam);
    cam->SetCameraType(4);  // beyond the list: no offsets
    cam->UpdateImmediatelyAll();
    EXPECT_NEAR(glm::distance(cam->transform().position(), Vector3(0, 0.6f, -5)), 0, 1e-4);
}
