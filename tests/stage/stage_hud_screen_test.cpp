// The stage HUD as a player sees it: the game's HUD template on a headless stage, driven through
// the controller's real scoring and the HUD's buttons and keys, read back from the summary's "hud"
// object (what the counters' sprites and the visible objects show).
#include "stage_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "game/hud/frame_gui.h"

namespace stage_test {
namespace {

using engine::Json;

// A real-HUD stage past its ready/go start, the player aiming.
struct HudStage : StageWorld {
    explicit HudStage(const StageRecord& r, bool started = true) : StageWorld(r, 0, true, true) {
        gm().SetIsBallSelectUsed(true);  // no first-time explanation over the ball menu
        Frames(1);
        if (!started) return;
        InGameGUIManager::Instance(world())->GameStartReady();
        Seconds(3.0f);
    }
    // What the screen shows after one more frame (the summary is written at the frame's end).
    Json Hud() {
        Frames(1);
        return HudSummary();
    }
    void Key(const char* key) {
        world().input().BeginFrame();
        world().input().Key(key, true);
        world().Step(kDt);
        world().input().BeginFrame();
        world().input().Key(key, false);
        world().Step(kDt);
    }
    // Throws, lets the ball camera and its banner take over, knocks the pins and steps until the
    // shot's result banner is up (the scoring's first second).
    void ThrowToBanner(int pins) {
        stage().StartShotPlayer(engine::Vector3(0, 0, 1));
        stage().ShotBall(engine::Vector3(0, 0, 5));
        Seconds(0.4f);
        KnockPins(pins);
        stage().ScoreResult();
        Seconds(1.1f);
    }
};

Json Marks(std::initializer_list<const char*> m) {
    Json j = Json::array();
    for (auto* s : m) j.push_back(s);
    return j;
}

TEST(StageHudScreen, SheetUsesTheLastBoxesAndScrollsOnlyWhenTheStageDoesNotFit) {
    struct Case {
        int frameLimit;
        int firstBox;  // first box in use
    };
    for (Case c : {Case{8, 2}, Case{6, 4}, Case{5, 5}, Case{10, 0}}) {
        SCOPED_TRACE(c.frameLimit);
        StageRecord r;
        r.frameLimit = c.frameLimit;
        r.clearScore = 900;
        HudStage s(r);
        auto* sheet = s.hudObject("FrameGUI")->GetComponent<game::FrameGUI>();
        for (int box = 0; box < 10; ++box) EXPECT_EQ(sheet->Box(box)->gameObject().activeSelf(), box >= c.firstBox && box < c.firstBox + 5);
        // The first used box stands where box 0 stood.
        const float s0 = sheet->scoreWaku[1]->transform().localPosition().x - sheet->scoreWaku[0]->transform().localPosition().x;
        EXPECT_FLOAT_EQ(sheet->frame->transform().localPosition().x, -s0 * c.firstBox);
        EXPECT_EQ(s.Hud()["frames"].size(), size_t(c.frameLimit));
        EXPECT_EQ(s.Hud()["markedFrame"], 1);
        s.Ball(3);
        s.Ball(4);
        EXPECT_EQ(s.Hud()["frames"][0]["marks"], Marks({"3", "4"}));
        EXPECT_EQ(s.Hud()["frames"][0]["total"], 7);
        EXPECT_EQ(s.Hud()["markedFrame"], 2);
    }
}

TEST(StageHudScreen, TenFrameWindowKeepsTheCurrentFrameInItsFourthPlaceThenStops) {
    StageRecord r;
    r.clearScore = 900;
    HudStage s(r);
    const Json first5 = {1, 2, 3, 4, 5};
    for (int f = 0; f < 9; ++f) {
        SCOPED_TRACE(f);
        if (f <= 3) EXPECT_EQ(s.Hud()["visibleFrames"], first5);
        if (f == 4) EXPECT_EQ(s.Hud()["visibleFrames"], Json({2, 3, 4, 5, 6}));
        if (f >= 8) EXPECT_EQ(s.Hud()["visibleFrames"], Json({6, 7, 8, 9, 10}));
        EXPECT_EQ(s.Hud()["markedFrame"], f + 1);
        s.Ball(0);  // a gutter, then a miss
        s.Ball(0);
        EXPECT_EQ(s.Hud()["frames"][f]["marks"], Marks({"G", "-"}));
    }
}

TEST(StageHudScreen, StrikeAndSpareMarksAndTotalsFollowTheController) {
    StageRecord r;
    r.clearScore = 900;
    HudStage s(r);
    s.Ball(10);
    EXPECT_EQ(s.Hud()["frames"][0]["marks"], Marks({"X", ""}));
    EXPECT_TRUE(s.Hud()["frames"][0]["total"].is_null());  // waits for its bonus balls
    s.Ball(3);
    s.Ball(7);
    EXPECT_EQ(s.Hud()["frames"][1]["marks"], Marks({"3", "/"}));
    EXPECT_EQ(s.Hud()["frames"][0]["total"], 20);
    s.Ball(5);
    s.Ball(2);
    EXPECT_EQ(s.Hud()["frames"][1]["total"], 35);
    EXPECT_EQ(s.Hud()["frames"][2]["total"], 42);
    EXPECT_EQ(s.Hud()["clear"]["now"], 42);
    EXPECT_EQ(s.Hud()["clear"]["target"], 900);
    EXPECT_EQ(s.Hud()["coins"], s.gm().PlayerMoney());
}

TEST(StageHudScreen, StrikeRunsShowMarksThenTheCountThenThePerfectGame) {
    StageRecord r;
    r.clearScore = 900;
    HudStage s(r);
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        s.ThrowToBanner(10);
        Json hud = s.Hud();
        EXPECT_EQ(hud["banner"], "Strike");
        char name[32];
        std::snprintf(name, sizeof name, "banner_strike_%02d", n);
        EXPECT_EQ(hud["strikeBanner"], n == 12 ? "banner_perfect" : name);
        EXPECT_EQ(hud["strikeMarks"], n <= 3 ? n : 1);
        auto* kakeru = s.hudObject("ChaseBallGUI/Strike/Row/Kakeru");
        EXPECT_EQ(kakeru->activeSelf(), n > 3);
        if (n > 3) {
            auto* count = s.hudObject("ChaseBallGUI/Strike/Row/Count")->GetComponent<game::NumberCounter>();
            EXPECT_EQ(count->DisplayedText(), std::to_string(n));
        }
        if (n == 1) {  // the banner drops into its place and bounces, then rests there
            auto& banner = s.hudObject("ChaseBallGUI/Strike")->transform();
            float highest = 0;
            for (int i = 0; i < 12; ++i, s.Frames(1)) highest = std::max(highest, banner.position().y);
            EXPECT_GT(highest, 180.0f);
            EXPECT_FLOAT_EQ(banner.position().y, 160.0f);
        }
        ASSERT_TRUE(s.UntilTurnOrEnd());
    }
}

TEST(StageHudScreen, PinsDownReadOutFlashesAtEveryFallThenFades) {
    HudStage s({});
    s.stage().StartShotPlayer(engine::Vector3(0, 0, 1));
    s.stage().ShotBall(engine::Vector3(0, 0, 5));
    s.Seconds(0.4f);  // the ball camera and its banner
    EXPECT_EQ(s.Hud()["panel"], "ChaseBallGUI");
    auto* count = s.hudObject("ChaseBallGUI/PinDown/Count")->GetComponent<game::NumberCounter>();
    auto* caption = s.hudObject("ChaseBallGUI/PinDown/Caption")->GetComponent<engine::Sprite>();
    s.KnockPins(3);
    s.Frames(1);
    EXPECT_EQ(count->DisplayedText(), "3");
    EXPECT_FLOAT_EQ(caption->color.a, 1.0f);
    s.Seconds(0.6f);  // still held
    s.KnockPins(2);   // a later fall shows the shot's count, opaque again
    s.Seconds(0.6f);
    EXPECT_EQ(count->DisplayedText(), "5");
    EXPECT_FLOAT_EQ(caption->color.a, 1.0f);
    s.Seconds(1.0f);
    EXPECT_FLOAT_EQ(caption->color.a, 0.0f);
}

TEST(StageHudScreen, ReadyGoHoldsTimeAndTouchesThenOpensPlay) {
    StageRecord r;
    r.limit = LimitType::Time;
    r.timeLimit = 30;
    HudStage s(r, false);
    s.FadeInDone();  // the scene's fade-in has ended: the count would start, but the start is up
    s.Seconds(1.0f);
    EXPECT_FALSE(s.stage().IsUpdateTime());
    EXPECT_EQ(s.Hud()["limit"], 30);
    InGameGUIManager::Instance(s.world())->GameStartReady();
    s.Seconds(0.5f);
    EXPECT_TRUE(s.hudObject("GameStartGUI/TouchMask")->activeSelf());
    EXPECT_TRUE(s.hudObject("GameStartGUI/Ready")->activeSelf());
    EXPECT_FALSE(s.hudObject("MainGUI")->activeSelf());
    s.Seconds(1.0f);
    EXPECT_FALSE(s.hudObject("GameStartGUI/Ready")->activeSelf());
    EXPECT_TRUE(s.hudObject("GameStartGUI/Go")->activeSelf());
    s.Seconds(1.0f);
    EXPECT_FALSE(s.hudObject("GameStartGUI")->activeSelf());
    EXPECT_EQ(s.Hud()["panel"], "MainGUI");
    EXPECT_TRUE(s.stage().IsUpdateTime());
    s.Seconds(2.0f);
    EXPECT_EQ(s.Hud()["limit"], 27);  // counting since go (the frame's rounding aside)
}

TEST(StageHudScreen, TimeLimitShowsWholeSecondsTruncatedOnTheLimitPanel) {
    StageRecord r;
    r.limit = LimitType::Time;
    r.timeLimit = 3.7f;
    r.clear = ClearType::Pin;
    r.clearScore = 0;  // every pin of the course
    HudStage s(r, false);
    EXPECT_FALSE(s.hudObject("FrameGUI")->activeSelf());
    EXPECT_TRUE(s.hudObject("LimitGUI")->activeSelf());
    EXPECT_TRUE(s.hudObject("LimitGUI/TimeIcon")->activeSelf());
    EXPECT_FALSE(s.hudObject("LimitGUI/StrokeCount/D2")->activeInHierarchy());
    EXPECT_EQ(s.Hud()["limit"], 3);
    EXPECT_EQ(s.Hud()["clear"]["target"], 10);  // the course's pins
    EXPECT_TRUE(s.hudObject("LimitGUI/ClearInfo/PinMozi")->activeSelf());
    InGameGUIManager::Instance(s.world())->GameStartReady();
    while (s.hudObject("GameStartGUI")->activeSelf()) s.Frames(1);
    s.Seconds(3.0f);  // 0.7 s left
    EXPECT_EQ(s.Hud()["limit"], 0);
}

TEST(StageHudScreen, EquippedBallShowsInfinityForNormalAndTheLifeOfTheOthers) {
    HudStage s({});
    EXPECT_EQ(s.Hud()["equippedSlot"], "Normal");
    EXPECT_EQ(s.Hud()["equippedLife"], "inf");
    s.stage().ChangeBall(BallParamType::Aim);
    s.Frames(1);
    EXPECT_EQ(s.Hud()["equippedSlot"], "Aim");
    EXPECT_EQ(s.Hud()["equippedLife"], 3);
    s.gm().SetIsTutorial(true);  // the tutorial never wears a ball out
    s.stage().ChangeBall(BallParamType::Power);
    s.Frames(1);
    EXPECT_EQ(s.Hud()["equippedLife"], "inf");
}

TEST(StageHudScreen, PauseMenuPausesAndClosesByButtonEscapeAndP_TheRetryMenuDoesNotPause) {
    HudStage s({});
    ASSERT_TRUE(s.Click("MainGUI/PauseButton"));
    EXPECT_TRUE(s.gm().IsPause());
    EXPECT_EQ(s.Hud()["panel"], "PauseGUI");
    // The coin display moved onto the menu and still shows the coins.
    EXPECT_EQ(s.Hud()["coins"], s.gm().PlayerMoney());
    ASSERT_TRUE(s.Click("PauseGUI/Buttons/Retry"));
    EXPECT_EQ(s.Hud()["window"], "RetryWindow");
    s.Key("escape");  // closes the window, not the menu
    EXPECT_TRUE(s.Hud()["window"].is_null());
    EXPECT_TRUE(s.gm().IsPause());
    s.Key("escape");
    EXPECT_FALSE(s.gm().IsPause());
    EXPECT_EQ(s.Hud()["panel"], "MainGUI");
    EXPECT_EQ(s.Hud()["coins"], s.gm().PlayerMoney());  // back in its place
    s.Key("p");
    EXPECT_TRUE(s.gm().IsPause());
    s.Key("p");
    EXPECT_FALSE(s.gm().IsPause());
    s.Key("escape");
    EXPECT_EQ(s.Hud()["panel"], "PauseGUI");
    ASSERT_TRUE(s.Click("PauseGUI/Buttons/Back"));
    EXPECT_FALSE(s.gm().IsPause());

    InGameGUIManager::Instance(s.world())->ShowReTryMenu();
    s.Frames(1);
    EXPECT_FALSE(s.gm().IsPause());
    EXPECT_EQ(s.Hud()["pauseMode"], "retry");
    EXPECT_FALSE(s.hudObject("PauseGUI/Buttons/Back")->activeSelf());
    s.Key("escape");  // retry mode cannot be left but by retry or retire
    EXPECT_EQ(s.Hud()["panel"], "PauseGUI");
}

TEST(StageHudScreen, PinOverviewPausesHidesThePadAndStepsThroughTheViews) {
    HudStage s({});
    auto* pad = &s.world().CreateGameObject("ShotArea", &InGameGUIManager::Instance(s.world())->transform());
    InGameGUIManager::Instance(s.world())->shotArea = pad;
    ASSERT_TRUE(s.Click("MainGUI/PinZoomButton"));
    EXPECT_EQ(s.Hud()["panel"], "PinZoomGUI");
    EXPECT_TRUE(s.gm().IsPause());
    EXPECT_FALSE(pad->activeSelf());
    ASSERT_TRUE(s.Click("PinZoomGUI/Next"));  // the look-down camera's next view
    s.Key("escape");
    EXPECT_EQ(s.Hud()["panel"], "MainGUI");
    EXPECT_FALSE(s.gm().IsPause());
    EXPECT_TRUE(pad->activeSelf());
}

TEST(StageHudScreen, RepairPleaseWindowSlidesInOverPlay) {
    HudStage s({});
    InGameGUIManager::Instance(s.world())->OpenRepairPleaseWindow();
    auto& window = s.hudObject("RepairPleaseWindow")->transform();
    EXPECT_LT(window.position().y, -500.0f);  // from below the screen
    s.Seconds(0.4f);
    EXPECT_FLOAT_EQ(window.position().y, 40.0f);
    ASSERT_TRUE(s.Click("RepairPleaseWindow/OK"));
    EXPECT_FALSE(s.Hud()["repairPlease"]);
}

TEST(StageHudScreen, LosingTheWindowPausesWithTheMenuWhileAimingAndHoldsTimeWhileTheBallRolls) {
    HudStage s({});
    s.world().SetApplicationPaused(true);
    EXPECT_TRUE(s.gm().IsPause());
    EXPECT_EQ(s.Hud()["panel"], "PauseGUI");
    s.world().SetApplicationPaused(false);
    EXPECT_TRUE(s.gm().IsPause());  // the player closes the menu
    ASSERT_TRUE(s.Click("PauseGUI/Buttons/Back"));

    s.stage().StartShotPlayer(engine::Vector3(0, 0, 1));
    s.stage().ShotBall(engine::Vector3(0, 0, 5));
    s.Seconds(0.4f);
    s.world().SetApplicationPaused(true);
    EXPECT_TRUE(s.gm().IsPause());
    EXPECT_EQ(s.Hud()["panel"], "ChaseBallGUI");  // no menu over the rolling ball
    s.world().SetApplicationPaused(false);
    EXPECT_FALSE(s.gm().IsPause());
}

TEST(StageHudScreen, RetryCostOrFreeAndARetryWithTooFewCoinsOpensTheCoinShortWindow) {
    for (int cost : {0, 30}) {
        SCOPED_TRACE(cost);
        StageWorld s({}, 0, true, true);
        s.gm().SetMissionCost(cost);
        s.gm().GetPlayerData().money = 20;
        s.Frames(1);
        const bool free = cost == 0;
        ASSERT_TRUE(s.Click("MainGUI/PauseButton"));
        s.Frames(1);
        EXPECT_EQ(s.hudObject("PauseGUI/Buttons/RetryCost/Free")->activeSelf(), free);
        EXPECT_EQ(s.hudObject("PauseGUI/Buttons/RetryCost/Cost")->activeSelf(), !free);
        EXPECT_EQ(s.hudObject("PauseGUI/RetryWindow/CostRow/Free")->activeSelf(), free);
        EXPECT_EQ(s.hudObject("PauseGUI/RetryWindow/CostRow/Cost")->activeSelf(), !free);
        ASSERT_TRUE(s.Click("PauseGUI/Buttons/Retry"));
        ASSERT_TRUE(s.Click("PauseGUI/RetryWindow/OK"));  // the controller's Restart
        if (free) {
            // Going ahead (the scene changes on the next frame): no second press can start another.
            EXPECT_FALSE(s.hudObject("PauseGUI/Buttons")->activeSelf());
        } else {
            s.Frames(1);
            EXPECT_EQ(s.HudSummary()["window"], "RetryCoinShortWindow");
            EXPECT_EQ(s.gm().PlayerMoney(), 20);
        }
    }
}

TEST(StageHudScreen, BallSelectEquipsAndRepairsAllOrNothing) {
    HudStage s({});
    s.holder()->costPerLife = 4;
    s.holder()->life[1] = 0;  // power worn out
    s.holder()->life[2] = 1;  // aim missing two lives
    s.gm().GetPlayerData().money = 5;
    ASSERT_TRUE(s.Click("MainGUI/BallButton"));
    EXPECT_TRUE(s.gm().IsPause());
    EXPECT_EQ(s.Hud()["panel"], "BallSelectGUI");
    const char* menu = "BallSelectGUI/Menu";
    auto at = [&](const char* rest) { return s.hudObject((std::string(menu) + "/" + rest).c_str()); };
    EXPECT_TRUE(at("Icon1/Filter")->activeSelf());
    EXPECT_FALSE(at("Icon2/Filter")->activeSelf());
    // The normal slot never wears out; a slot at full life shows the disabled face.
    s.holder()->life[2] = 3;
    InGameGUIManager::Instance(s.world())->ShowBallSelectMenu();
    EXPECT_TRUE(at("RepairOff2")->activeSelf());
    EXPECT_FALSE(at("Repair2")->activeSelf());
    s.holder()->life[2] = 1;
    InGameGUIManager::Instance(s.world())->ShowBallSelectMenu();
    EXPECT_TRUE(at("Repair2")->activeSelf());

    // Aim needs 8 coins, the player has 5: nothing is repaired or paid.
    ASSERT_TRUE(s.Click("BallSelectGUI/Menu/Repair2"));
    EXPECT_EQ(at("RepairWindow/CostRow/Cost")->GetComponent<game::NumberCounter>()->DisplayedText(), "8");
    ASSERT_TRUE(s.Click("BallSelectGUI/Menu/RepairWindow/OK"));
    s.Frames(1);
    EXPECT_EQ(s.Hud()["window"], "CoinShortWindow");
    EXPECT_EQ(s.holder()->life[2], 1);
    EXPECT_EQ(s.gm().PlayerMoney(), 5);
    s.Key("escape");
    EXPECT_TRUE(s.Hud()["window"].is_null());

    // Choosing the worn power slot equips it and asks for a repair.
    ASSERT_TRUE(s.Click("BallSelectGUI/Menu/Icon1"));
    s.Frames(1);
    EXPECT_EQ(s.stage().GetCurrentBallType(), BallParamType::Power);
    EXPECT_TRUE(s.Hud()["repairPlease"]);
    // Over the paused menu the window stands in its place at once (it slides in over play).
    EXPECT_FLOAT_EQ(s.hudObject("RepairPleaseWindow")->transform().position().y, 40.0f);
    s.Key("escape");
    EXPECT_FALSE(s.Hud()["repairPlease"]);
    s.gm().GetPlayerData().money = 50;
    ASSERT_TRUE(s.Click("BallSelectGUI/Menu/Repair1"));
    ASSERT_TRUE(s.Click("BallSelectGUI/Menu/RepairWindow/OK"));
    s.Frames(1);
    EXPECT_EQ(s.holder()->life[1], 3);
    EXPECT_EQ(s.gm().PlayerMoney(), 50 - 12);
    EXPECT_EQ(s.Hud()["window"], "RepairCompletionWindow");
    EXPECT_FALSE(at("Icon1/Filter")->activeSelf());
    ASSERT_TRUE(s.Click("BallSelectGUI/Menu/RepairCompletionWindow/OK"));
    s.Key("escape");  // leaves the menu
    EXPECT_FALSE(s.gm().IsPause());
    EXPECT_EQ(s.Hud()["panel"], "MainGUI");
    EXPECT_EQ(s.Hud()["equippedSlot"], "Power");
    EXPECT_EQ(s.Hud()["equippedLife"], 3);
}

}  // namespace
}  // namespace stage_test
