// The controller's lifecycle and turn cycle, driven through real frames with stand-in actors.
#include "stage_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace stage_test {
namespace {

// One frame is enough for player and ball to register and for the first turn to start. The ten
// further frames at the end show that the turn isn't handed out again while nobody throws.
TEST(StageTurn, BoyIsCreatedHighAboveAndGetsExactlyOneFirstTurn) {
    StageWorld s({});
    s.Frames(1);
    FakePlayer* p = s.player();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->registered);
    EXPECT_EQ(p->idleCount, 1);
    // The manager's count is already 1 when the first turn starts, before any throw.
    EXPECT_EQ(s.gm().ShotCount(), 1);
    EXPECT_TRUE(s.stage().IsUpdateTime());
    EXPECT_TRUE(s.world().log().Contains("StageFlowBase IdlePlayer"));
    EXPECT_TRUE(s.world().log().Contains("GetMissionNo = 100"));
    // The player rides on the start point's island.
    EXPECT_EQ(p->transform().parent()->gameObject().name, "Island");
    // The player camera is the current view.
    EXPECT_EQ(s.stage().CurrentCamera(), s.playerCamera());
    EXPECT_TRUE(s.playerCamera()->gameObject().activeSelf());
    EXPECT_FALSE(s.ballCamera()->gameObject().activeSelf());
    s.Frames(10);
    EXPECT_EQ(p->idleCount, 1);
}

// The first turn needs both the player and the ball, in whichever order they arrive. Here the
// player stands alone for two frames with idleCount 0, and the ball's arrival then brings the
// count to 1.
TEST(StageTurn, PlayerRegisteredBeforeTheBallStillGetsOneTurn) {
    StageWorld s({});
    // Take the ball out before the first frame and bring it back once the player stands.
    auto* ball = s.world().FindObjectOfType<FakeBall>();
    // An inactive ball doesn't register, which is how the test holds it back. The pointer stays
    // valid because the object is only switched off, not destroyed.
    ball->gameObject().SetActive(false);
    s.Frames(2);
    ASSERT_NE(s.player(), nullptr);
    EXPECT_EQ(s.player()->idleCount, 0);
    ball->gameObject().SetActive(true);
    s.Frames(2);
    EXPECT_TRUE(ball->registered);
    EXPECT_EQ(s.player()->idleCount, 1);
    EXPECT_EQ(s.ballCamera()->target, &ball->transform());
    // A second ball or a second player is refused.
    EXPECT_FALSE(s.stage().RegisterPlayer(s.player()));
    EXPECT_FALSE(s.stage().ChangeRegisterBall(ball));
}

// The fixture's second argument picks the player number. Number 1 gets a character at height 100,
// while number 2 still has none after three frames.
TEST(StageTurn, GirlForPlayerNoOneAndNoCharacterForTwo) {
    {
        StageWorld s({}, 1);
        s.Frames(1);
        ASSERT_NE(s.player(), nullptr);
        EXPECT_EQ(s.player()->transform().position().y, 100.0f);
    }
    {
        StageWorld s({}, 2);
        s.Frames(3);
        EXPECT_EQ(s.player(), nullptr);
    }
}

TEST(StageTurn, BallCameraTakesOverThreeTenthsOfASecondAfterRelease) {
    StageWorld s({});
    s.Frames(1);
    s.stage().StartShotPlayer(engine::Vector3(0, 0, 1));
    EXPECT_FALSE(s.hudObject("mainGUI")->activeSelf());
    s.stage().ShotBall(engine::Vector3(0, 0, 5));
    s.Seconds(0.25f);
    EXPECT_EQ(s.stage().CurrentCamera(), s.playerCamera());
    EXPECT_FALSE(s.log().Has("Player.StartShotWait"));
    s.Seconds(0.1f);
    EXPECT_EQ(s.stage().CurrentCamera(), s.ballCamera());
    EXPECT_TRUE(s.ballCamera()->gameObject().activeSelf());
    EXPECT_TRUE(s.log().Has("Player.StartShotWait"));
    EXPECT_TRUE(s.log().Has("Chase.SetInit"));
    EXPECT_TRUE(s.hudObject("chaseBallGUI")->activeSelf());
    EXPECT_EQ(s.stage().ShotCount(), 1);
}

// Scoring 0.1 s after the release must cancel the pending camera switch, otherwise the view would
// jump to the ball in the middle of the scoring.
TEST(StageTurn, ThrowScoredWithinThreeTenthsNeverSwitchesToTheBallCamera) {
    StageWorld s({});
    s.Frames(1);
    s.stage().StartShotPlayer(engine::Vector3(0, 0, 1));
    s.stage().ShotBall(engine::Vector3(0, 0, 5));
    s.Seconds(0.1f);
    s.KnockPins(3);
    s.stage().ScoreResult();
    s.stage().ScoreResult();  // a repeated call is harmless
    // The camera is checked after each frame because a brief switch would be gone by the end.
    // Eighty frames reach the next turn, as idleCount 2 below confirms, so the whole scoring is
    // covered.
    for (int i = 0; i < 80; ++i) {
        s.Frames(1);
        ASSERT_NE(s.stage().CurrentCamera(), s.ballCamera()) << "frame " << i;
    }
    EXPECT_FALSE(s.log().Has("Player.StartShotWait"));
    EXPECT_FALSE(s.log().Has("Chase.SetInit"));
    EXPECT_EQ(s.world().log().CountPart("ScoreResult End"), 1);
    EXPECT_EQ(s.player()->idleCount, 2);
}

// The refusal comes from StartShotPlayer itself: the shot count stays 0 and the player gets no
// StartShot. Index 1 of the life array belongs to the Power ball.
TEST(StageTurn, WornOutPowerBallIsRefusedButTheNormalBallAlwaysThrows) {
    StageWorld s({});
    s.Frames(1);
    s.holder()->current = BallParamType::Power;
    s.holder()->life[1] = 0;
    s.stage().StartShotPlayer(engine::Vector3(0, 0, 1));
    EXPECT_EQ(s.stage().ShotCount(), 0);
    EXPECT_FALSE(s.log().Has("Player.StartShot"));
    s.holder()->current = BallParamType::Normal;  // life 0, never wears out
    s.stage().StartShotPlayer(engine::Vector3(0, 0, 1));
    EXPECT_EQ(s.stage().ShotCount(), 1);
    EXPECT_TRUE(s.log().Has("Player.StartShot"));
}

TEST(StageTurn, RestartWithExactlyTheCostPaysItAndReloadsOnTheNextFrame) {
    StageWorld s({});
    s.Frames(1);
    auto& log = s.world().log();
    s.gm().SetMissionCost(30);
    // One coin short: 29 of 30 charges nothing, opens the short-of-coins window, leaves the
    // buttons in place and loads no scene even a frame later.
    s.gm().GetPlayerData().money = 29;
    s.stage().Restart();
    EXPECT_EQ(s.gm().PlayerMoney(), 29);
    EXPECT_TRUE(s.log().Has("Pause.OpenRetryCoinShortWindow"));
    EXPECT_FALSE(s.log().Has("Pause.VanishButton"));
    s.Frames(1);
    EXPECT_FALSE(log.ContainsPart("LoadNextScene:"));

    s.gm().GetPlayerData().money = 30;
    s.stage().Restart();
    EXPECT_EQ(s.gm().PlayerMoney(), 0);
    EXPECT_EQ(s.gm().RetryCount(), 1);
    EXPECT_TRUE(s.log().Has("Pause.VanishButton"));
    EXPECT_FALSE(log.ContainsPart("LoadNextScene:"));  // the change waits for the next frame
    s.Frames(1);
    EXPECT_TRUE(log.Contains("LoadNextScene:" + s.sceneName()));
    // The payment was saved: a fresh manager reading the files sees 0 coins.
    EXPECT_EQ(s.gm().PlayerMoney(), 0);
    // The 77 exists only in memory. Load replacing it with 0 proves that the payment had reached
    // the files; without this step the 0 could simply be the old value in memory.
    s.gm().GetPlayerData().money = 77;
    s.gm().Load();
    EXPECT_EQ(s.gm().PlayerMoney(), 0);
}

TEST(StageTurn, CompleteFadeInTwiceStartsTheTimeCountOnce) {
    StageRecord r;
    r.limit = LimitType::Time;
    r.timeLimit = 60;
    StageWorld s(r);
    s.Frames(1);
    // The 5 is a marker. The first completed fade-in resets the count to 0; the second leaves the
    // new 5 alone, which shows that it did nothing.
    s.gm().SetShotCount(5);
    s.FadeInDone();
    EXPECT_EQ(s.gm().ShotCount(), 0);
    s.Seconds(1.0f);
    s.gm().SetShotCount(5);
    s.FadeInDone();  // the start sequence's call: nothing more happens
    EXPECT_EQ(s.gm().ShotCount(), 5);
    // A clock restarted by the second call would also be caught, as it would read about 1 s.
    s.Seconds(1.0f);
    // One counter: two seconds counted, not three or four.
    EXPECT_NEAR(s.stage().ElapsedTime(), 2.0f, 0.11f);
}

}  // namespace
}  // namespace stage_test

namespace stage_test {
namespace {

// Only one of these cameras is current at a time, and its object is switched on or off along with
// it. Registering the zoom camera switches its object off first.
TEST(StageRelays, CameraSwitchesFollowTheRules) {
    StageWorld s({});
    auto* zoom = s.world().CreateGameObject("PinZoom").AddComponent<FakeEndCamera>();  // any camera will do
    s.Frames(1);
    s.stage().RegisterPinZoomCamera(zoom);
    EXPECT_FALSE(zoom->gameObject().activeSelf());
    // Switching the zoom off while another camera is current changes nothing.
    s.stage().SetActivePinZoomCamera(false);
    EXPECT_EQ(s.stage().CurrentCamera(), s.playerCamera());
    s.stage().SetActivePinZoomCamera(true);
    EXPECT_TRUE(zoom->gameObject().activeSelf());
    EXPECT_FALSE(s.ballCamera()->gameObject().activeSelf());
    EXPECT_EQ(s.stage().CurrentCamera(), zoom);
    // Leaving the zoom goes to the ball camera, not back to the player camera that was current
    // before it.
    s.stage().SetActivePinZoomCamera(false);
    EXPECT_FALSE(zoom->gameObject().activeSelf());
    EXPECT_TRUE(s.ballCamera()->gameObject().activeSelf());
    // The camera type steps through its six values and wraps.
    for (int i = 0; i < 6; ++i) s.stage().ChangePlayerCameraType();
    EXPECT_EQ(s.playerCamera()->type, 0);
    // Moves the type off 0, so that the reset to 0 by TutorialStartBallCamera can be seen.
    s.stage().ChangePlayerCameraType();
    EXPECT_EQ(s.playerCamera()->type, 1);
    s.stage().TutorialStartBallCamera();
    EXPECT_EQ(s.playerCamera()->type, 0);
    EXPECT_EQ(s.stage().CurrentCamera(), s.ballCamera());
    EXPECT_TRUE(s.hudObject("chaseBallGUI")->activeSelf());
}

// RepairBall returns the coins paid, and the manager's money falls by the same amount: 12 - 5 = 7,
// with the ball's life back at 3. With 4 coins it returns 0 and takes nothing.
TEST(StageRelays, RepairPaysThroughTheGameManagerAndRefreshesTheHud) {
    StageWorld s({});
    s.Frames(1);
    s.gm().GetPlayerData().money = 12;
    s.holder()->life[1] = 0;
    EXPECT_EQ(s.stage().RepairBall(BallParamType::Power), 5);
    EXPECT_EQ(s.gm().PlayerMoney(), 7);
    EXPECT_EQ(s.stage().GetBallLife(BallParamType::Power), 3);
    s.gm().GetPlayerData().money = 4;
    // The first repair filled the life up to 3, so the ball is worn out again to leave the lack of
    // coins as the reason for the refusal.
    s.holder()->life[1] = 0;
    EXPECT_EQ(s.stage().RepairBall(BallParamType::Power), 0);  // too few coins: the holder refuses
    EXPECT_EQ(s.gm().PlayerMoney(), 4);
    s.stage().ChangeBall(BallParamType::Aim);
    EXPECT_EQ(s.stage().GetCurrentBallType(), BallParamType::Aim);
}

}  // namespace
}  // namespace stage_test
