// The HUD manager on its own: panel switching, the frame-sheet boxes, and a scene that leaves
// panels and widgets unset.
#include "stage_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/core/simple_event_data.h"

namespace stage_test {
namespace {

TEST(StageHud, BareManagerSkipsEveryUnsetPanelAndWidgetQuietly) {
    engine::World w;
    w.log().SetCapture(true);
    w.log().SetStderrLevel(engine::LogLevel::None);
    auto* hud = w.CreateGameObject("HUD").AddComponent<InGameGUIManager>();
    const int errors = w.log().ErrorCount();
    hud->ChangeGUI(nullptr);
    hud->ShowMainGUI();
    hud->CloseMainGUI();
    hud->DispSubInfo();
    hud->ShowResultMeun();
    hud->CloseResultMeun();
    hud->ShowProductMeun();
    hud->CloseProductMeun();
    hud->ShowReTryMenu();
    hud->VanishiPauseMenu();
    hud->ShowReTryCoinShortMenu();
    hud->ShowChaseBallGUI();
    hud->ShowChaseBallResultGUI(ResultType::Strike);
    hud->OpenRepairPleaseWindow();
    hud->CloseRepairPleaseWindow();
    hud->GameStartReady();
    hud->SetCoinInfoPos(engine::Vector3(1, 2, 3));
    hud->MoveFrameCenter(0, 1, 0.5f);
    hud->SetBGAtNowScore();
    hud->SetNowCrearScore(3);
    hud->SetCrearScore(5);
    hud->SetLimitCount(9);
    // Only the lookups of managers this bare world lacks may complain; nothing else may fail.
    EXPECT_EQ(w.log().ErrorCount() - errors, w.log().CountPart("is nothing."));
}

TEST(StageHud, PanelsSwitchOneAtATimeAndTheSubInfoFollowsTheShot) {
    StageWorld s({});
    s.Frames(1);
    auto* hud = InGameGUIManager::Instance(s.world());
    auto* sub = s.hudObject("subInfoGUI");
    hud->ShowMainGUI();
    EXPECT_TRUE(s.hudObject("mainGUI")->activeSelf());
    EXPECT_EQ(&sub->transform().parent()->gameObject(), s.hudObject("mainGUI"));
    hud->DispSubInfo();
    EXPECT_EQ(sub->transform().parent(), nullptr);
    hud->ShowChaseBallGUI();
    EXPECT_FALSE(s.hudObject("mainGUI")->activeSelf());
    EXPECT_TRUE(s.hudObject("chaseBallGUI")->activeSelf());
    EXPECT_EQ(&sub->transform().parent()->gameObject(), s.hudObject("chaseBallGUI"));
    hud->ShowChaseBallResultGUI(ResultType::Miss);
    EXPECT_EQ(sub->transform().parent(), nullptr);
    hud->ShowPauseMenu();
    EXPECT_TRUE(s.gm().IsPause());
    EXPECT_TRUE(s.log().Has("Pause.SetPauseMode"));
    EXPECT_FALSE(s.hudObject("chaseBallGUI")->activeSelf());
    hud->ClosePauseMenu();
    EXPECT_FALSE(s.gm().IsPause());
    hud->ShowReTryMenu();  // from the result screen: no pause
    EXPECT_FALSE(s.gm().IsPause());
    EXPECT_TRUE(s.log().Has("Pause.SetReTryMode"));
    int shown = 0;
    for (const char* p :
         {"mainGUI", "pinZoomGUI", "ballSelectGUI", "pauseGUI", "resultGUI", "productGUI", "chaseBallGUI"})
        shown += s.hudObject(p)->activeSelf();
    EXPECT_EQ(shown, 1);
}

TEST(StageHud, SixFrameStageDrawsInTheLastSixBoxes) {
    StageRecord r;
    r.frameLimit = 6;
    r.clearScore = 1000;
    StageWorld s(r);
    s.Frames(1);
    s.Ball(3);
    s.Ball(4);
    EXPECT_TRUE(s.log().Has("Frame.SetDownPins(3,4,0,None)"));
    EXPECT_TRUE(s.log().Has("Frame.SetDownPins(4,4,1,None)"));
    EXPECT_TRUE(s.log().Has("Frame.SetNowScore(7,4)"));
    // Start-up showed the frame limit's clear target on the sheet's display.
    EXPECT_TRUE(s.log().Has("Clear.Set(1000)"));
}

// Counts posts of one event type on the bus.
struct EventCounter {
    int count = 0;
    bool Receive(BaseEventData&) {
        ++count;
        return true;
    }
};

TEST(StageHud, IslandStartIsPostedAtFullSetUpAndAfterEveryScoredThrow) {
    StageWorld s({});
    auto* ev = s.world().CreateGameObject("IslandStart").AddComponent<SimpleEventData>();
    ev->_EventType = "IslandStart";
    s.stage()._EventMoveIsLandStart = ev;
    EventCounter counter;
    EventManager::Instance(s.world())->AddHandler(EventTypeHash("islandstart"),
                                                  EventHandler::Bind(&counter, &EventCounter::Receive));
    s.Frames(1);
    EXPECT_EQ(counter.count, 1);  // the pins' first set-up
    s.Ball(4);                    // scored (+1), pins re-arranged: no set-up
    EXPECT_EQ(counter.count, 2);
    s.Ball(2);  // scored (+1), pins reset: a full set-up (+1)
    EXPECT_EQ(counter.count, 4);
}

TEST(StageHud, RepairWindowOpensWhenPlayGoesOnWithAWornOutBall) {
    StageWorld s({});
    s.Frames(1);
    s.holder()->current = BallParamType::Aim;
    s.holder()->life[2] = 1;
    s.Throw(3);
    s.holder()->life[2] = 0;  // the throw wore it out
    ASSERT_TRUE(s.UntilTurnOrEnd());
    EXPECT_TRUE(s.hudObject("repairPleaseWindow")->activeSelf());
}

}  // namespace
}  // namespace stage_test
