// The throw pad as a player uses it: gestures played through an input script onto the real pad,
// character template and stage controller.
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "player_fixture.h"

namespace player_test {
namespace {

float Yaw(const Player& p) {
    return const_cast<Player&>(p).transform().localEulerAngles().y;
}
float AngleGap(float a, float b) {
    return std::fabs(engine::mathf::DeltaAngle(a, b));
}
// Touch the knob, pull to (pull, angle) and hold there for `hold` frames (the knob catches up).
std::vector<Finger> PullAndHold(float pull, float angle) {
    return {{1, "touchDown", 0, 0}, {2, "touchMove", pull * 0.5f, angle}, {3, "touchMove", pull, angle}};
}

TEST(ThrowPad, StartsIdleAtTheStartPoint) {
    ThrowRig rig(30);
    EXPECT_TRUE(rig.player().IsWait());
    EXPECT_NEAR(AngleGap(Yaw(rig.player()), 30), 0, 0.01);
    EXPECT_TRUE(rig.Logged("Player Start"));
    EXPECT_FALSE(rig.GuideShown());
    // The ball holder rides in the hand bone.
    EXPECT_EQ(rig.holder().transform().parent(), rig.player().ballHand.get());
}

// The pull's angle sweeps the aim across the arc around the start direction.
TEST(ThrowPad, PullDownAimsAcrossTheArc) {
    struct Case {
        float angle;
        float aimOffset;  // from the start direction, degrees
    } cases[] = {{270, 0}, {226, 22}, {314, -22}, {250, 10}};
    for (const Case& c : cases) {
        ThrowRig rig(30);
        ASSERT_FLOAT_EQ(rig.player().ShotAngle(), 45);
        rig.Play(PullAndHold(0.6f, c.angle), 12);
        EXPECT_EQ(rig.player().CursorDirectionDecide(), CursorDirection::Down) << c.angle;
        EXPECT_TRUE(rig.GuideShown()) << c.angle;
        EXPECT_NEAR(AngleGap(rig.player().BallOrbit().y, 30 + c.aimOffset), 0, 0.2) << c.angle;
        EXPECT_NEAR(AngleGap(Yaw(rig.player()), 30 + c.aimOffset), 0, 0.2) << c.angle;
    }
}

TEST(ThrowPad, TheArcEndsAreHalfTheShotAngle) {
    // Just inside the borders the aim is within a hair of ±22.5° for the 45° arc.
    for (float angle : {225.2f, 314.8f}) {
        ThrowRig rig(0);
        rig.Play(PullAndHold(0.6f, angle), 12);
        const float expect = angle < 270 ? 22.5f : -22.5f;
        EXPECT_NEAR(AngleGap(rig.player().BallOrbit().y, expect), 0, 0.15) << angle;
    }
}

TEST(ThrowPad, FirstPullLeftWalksAndLaterTurningDownDoesNotAim) {
    ThrowRig rig(0);
    const engine::Vector3 start = rig.player().transform().position();
    rig.Play({{1, "touchDown", 0, 0}, {2, "touchMove", 0.6f, 180}, {20, "touchMove", 0.6f, 260}}, 40);
    EXPECT_EQ(rig.player().CursorDirectionDecide(), CursorDirection::Left);
    EXPECT_FALSE(rig.GuideShown());
    EXPECT_NEAR(AngleGap(rig.player().BallOrbit().y, 0), 0, 0.01);
    const engine::Vector3 moved = rig.player().transform().position() - start;
    EXPECT_LT(moved.x, -0.2f);  // walked towards its left (start faces +z, so left is -x)
    EXPECT_NEAR(moved.z, 0, 0.01);
    // Letting go throws nothing.
    rig.Play({{1, "touchUp", 0.6f, 260}}, 3);
    EXPECT_TRUE(rig.ball().shots.empty());
    EXPECT_EQ(rig.stage().ShotCount(), 0);
    EXPECT_TRUE(rig.Logged("CancelShotArea"));
}

TEST(ThrowPad, StraightUpFixesNothingAndALaterPullDownAims) {
    ThrowRig rig(0);
    const engine::Vector3 start = rig.player().transform().position();
    rig.Play({{1, "touchDown", 0, 0}, {2, "touchMove", 0.6f, 90}}, 12);
    EXPECT_EQ(rig.player().CursorDirectionDecide(), CursorDirection::None);
    EXPECT_FALSE(rig.GuideShown());
    rig.Play({{1, "touchMove", 0.6f, 270}}, 10);
    EXPECT_EQ(rig.player().CursorDirectionDecide(), CursorDirection::Down);
    EXPECT_TRUE(rig.GuideShown());
    EXPECT_NEAR(glm::length(rig.player().transform().position() - start), 0, 1e-4);
}

// The emulated phones read the first finger instead of the mouse: the same drag aims the same.
TEST(ThrowPad, PhonesAimFromTheFirstTouch) {
    for (auto kind : {engine::PlatformKind::Android, engine::PlatformKind::IOS}) {
        ThrowRig rig(0, engine::Json::array(), kind);
        rig.Play(PullAndHold(0.6f, 250), 12);
        EXPECT_EQ(rig.world().input().touchCount(), 1);
        EXPECT_EQ(rig.player().CursorDirectionDecide(), CursorDirection::Down);
        EXPECT_NEAR(AngleGap(rig.player().BallOrbit().y, 10), 0, 0.2);
        EXPECT_NEAR(glm::length(rig.KnobOffset()), 0.6f, 2e-3);
        rig.Play({{1, "touchUp", 0.6f, 250}}, 3);
        EXPECT_EQ(rig.stage().ShotCount(), 1);
    }
}

TEST(ThrowPad, ReleaseBelowTheCancelLengthThrowsNothing) {
    ThrowRig rig(0);
    rig.Play({{1, "touchDown", 0, 0}, {2, "touchMove", 0.15f, 270}, {12, "touchUp", 0.15f, 270}}, 16);
    EXPECT_EQ(rig.stage().ShotCount(), 0);
    EXPECT_TRUE(rig.player().IsWait());
    EXPECT_TRUE(rig.ball().shots.empty());
    EXPECT_NEAR(glm::length(rig.KnobOffset()), 0, 1e-4);  // the knob is back at rest
}

TEST(ThrowPad, ReleaseThrowsWithPowerAtTheAnimationsReleaseFrame) {
    ThrowRig rig(30);
    rig.Play({{1, "touchDown", 0, 0}, {2, "touchMove", 0.25f, 270}, {12, "touchUp", 0.25f, 270}}, 14);
    EXPECT_EQ(rig.stage().ShotCount(), 1);
    EXPECT_FALSE(rig.player().IsWait());
    EXPECT_FALSE(rig.pad().gameObject().activeSelf());  // the pad hides during the throw
    auto* anim = rig.player().Animator();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->GetBool("IsShot"));
    EXPECT_NEAR(anim->GetFloat("ShotPower"), 15 * 0.25f, 1e-3);
    // Nothing leaves the hand before the release frame of the throw.
    EXPECT_TRUE(rig.ball().shots.empty());
    EXPECT_EQ(anim->currentStateName(), "Throw");
    for (int i = 0; i < 120 && rig.ball().shots.empty(); ++i) rig.Run(1);
    ASSERT_EQ(rig.ball().shots.size(), 1u);
    EXPECT_GE(anim->GetFloat("IsThrow"), 1.0f);
    const engine::Vector3 f = rig.ball().shots[0];
    EXPECT_NEAR(glm::length(f), 15 * 0.25f, 1e-3);
    // Along the start direction (yaw 30), the ball has no scatter.
    EXPECT_NEAR(f.x / glm::length(f), std::sin(30 * engine::kDeg2Rad), 1e-3);
    EXPECT_NEAR(f.z / glm::length(f), std::cos(30 * engine::kDeg2Rad), 1e-3);
    ASSERT_EQ(rig.ball().torques.size(), 1u);
    EXPECT_EQ(rig.ball().torques[0], engine::Vector3(5000, 0, 0));
    EXPECT_EQ(rig.holder().used, 1);
    EXPECT_TRUE(rig.Logged("IsThrow"));
    // The run-up stepped the model sideways; the next turn puts it back.
    rig.Run(5);
    rig.stage().IdlePlayer();
    EXPECT_TRUE(rig.player().IsWait());
    EXPECT_EQ(rig.player().character->transform().localPosition(), engine::vec::zero);
    EXPECT_TRUE(rig.pad().gameObject().activeSelf());
}

TEST(ThrowPad, WalkPausesWhenThePullEasesBackAndStopsAtTheLimit) {
    ThrowRig rig(0);
    auto x = [&] { return rig.player().transform().position().x; };
    rig.Play({{1, "touchDown", 0, 0}, {2, "touchMove", 0.6f, 0}}, 12);
    ASSERT_EQ(rig.player().CursorDirectionDecide(), CursorDirection::Right);
    const float walked = x();
    EXPECT_GT(walked, 0.05f);
    // Easing back by 0.07 (more than 0.05) pauses the walk.
    rig.Play({{1, "touchMove", 0.53f, 0}}, 10);
    EXPECT_TRUE(rig.player().IsMoveCancel());
    const float paused = x();
    rig.Run(10);
    EXPECT_FLOAT_EQ(x(), paused);
    // Easing back by only 0.03 from a new peak keeps walking.
    rig.Play({{1, "touchMove", 0.8f, 0}}, 8);
    EXPECT_FALSE(rig.player().IsMoveCancel());
    const float resumed = x();
    EXPECT_GT(resumed, paused);
    rig.Play({{1, "touchMove", 0.77f, 0}}, 8);
    EXPECT_FALSE(rig.player().IsMoveCancel());
    EXPECT_GT(x(), resumed);
    // Held long, the walk stops at the stage's move limit (1) around the start.
    rig.Run(150);
    const float limit = rig.stage().PlayerMoveLimit();
    EXPECT_LE(x(), limit + 1e-3f);
    EXPECT_GT(x(), limit - 0.05f);
    rig.Run(20);
    EXPECT_LE(x(), limit + 1e-3f);
}

TEST(ThrowPad, KnobTrailsFourFramesAndStaysOnThePad) {
    ThrowRig rig(0);
    // A pull growing frame by frame: the knob shows the position of four frames before.
    std::vector<Finger> f{{1, "touchDown", 0, 0}};
    for (int i = 1; i <= 8; ++i) f.push_back({1 + i, "touchMove", 0.05f * float(i), 300});
    rig.Play(f, 9);  // the last move (0.40) happened this frame
    EXPECT_NEAR(glm::length(rig.KnobOffset()), 0.05f * 4, 2e-3);
    rig.Run(1);
    EXPECT_NEAR(glm::length(rig.KnobOffset()), 0.05f * 5, 2e-3);
    rig.Run(3);
    EXPECT_NEAR(glm::length(rig.KnobOffset()), 0.40f, 2e-3);
    // Dragged far off the pad, the knob stops on the circle of half the pad's width.
    const engine::Vector3 centre = rig.pad().AreaButton()->transform().position();
    const float h = rig.pad().HalfSize().x;
    for (float angle : {0.f, 45.f, 135.f, 200.f, 270.f, 300.f}) {
        rig.Play({{1, "touchMove", 3.0f, angle}}, 8);
        const engine::Vector3 knob = rig.pad().CursorSprite()->position();
        const float d = glm::length(engine::Vector2(knob.x - centre.x, knob.y - centre.y));
        EXPECT_LE(d, h + 1e-3f) << angle;
        EXPECT_GT(d, h * 0.99f) << angle;
    }
}

TEST(ThrowPad, TouchAwayFromTheKnobIsIgnored) {
    ThrowRig rig(0);
    rig.Play({{1, "touchDown", 0.5f, 270}, {2, "touchMove", 0.9f, 270}}, 10);
    EXPECT_FALSE(rig.player().IsUpdateOrbitTouch());
    EXPECT_FALSE(rig.GuideShown());
    EXPECT_NEAR(glm::length(rig.KnobOffset()), 0, 1e-4);
}

TEST(ThrowPad, WornOutPowerBallIgnoresTheTouch) {
    ThrowRig rig(0);
    rig.holder().current = BallParamType::Power;
    rig.holder().life[int(BallParamType::Power)] = 0;
    rig.Play({{1, "touchDown", 0, 0}, {2, "touchMove", 0.6f, 270}, {12, "touchUp", 0.6f, 270}}, 16);
    EXPECT_FALSE(rig.Logged("StartCoroutine UpdateOrbitTouch"));
    EXPECT_FALSE(rig.GuideShown());
    EXPECT_EQ(rig.stage().ShotCount(), 0);
    EXPECT_NEAR(glm::length(rig.KnobOffset()), 0, 1e-4);
    // The Normal ball never wears out.
    rig.holder().current = BallParamType::Normal;
    rig.Play({{1, "touchDown", 0, 0}, {2, "touchMove", 0.6f, 270}, {12, "touchUp", 0.6f, 270}}, 16);
    EXPECT_EQ(rig.stage().ShotCount(), 1);
}

}  // namespace
}  // namespace player_test
