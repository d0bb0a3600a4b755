/*
 * Runs the stage HUD: it switches between full-screen panels, passes scores, limits and ball data
 * to the widgets, and holds or resumes play through GameManager. Start links the OK buttons to the
 * stage controller, records the coin display's place and fills the counters; after that the
 * controller, the HUD's buttons and Update call in. Panels change through ChangeGUI, which hides
 * the whole group before showing one. The menus share a single coin display and a single pause
 * state, so the method that closes a menu must undo what its opener did. Widgets the scene leaves
 * unset are skipped.
 */
#include "game/hud/in_game_gui_manager.h"

#include "engine/core/game_object.h"
#include "game/hud/hud_objects.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/core/game_manager.h"
#include "game/ui/fade.h"
#include "game/menus/ball_select_menu.h"
#include "game/stage/stage_flow_base.h"

namespace game {

// The strings are the names by which scene data and button settings reach these members, so odd
// spellings such as "cleaarInfo" or "CloseResultMeun" must stay in step with that data.
void InGameGUIManager::Reflect(engine::TypeInfo<InGameGUIManager>& t) {
    t.Field("idleGUI", &InGameGUIManager::idleGUI);
    t.Field("throwButton", &InGameGUIManager::throwButton);
    t.Field("mainGUI", &InGameGUIManager::mainGUI);
    t.Field("pinZoomGUI", &InGameGUIManager::pinZoomGUI);
    t.Field("ballSelectGUI", &InGameGUIManager::ballSelectGUI);
    t.Field("pauseGUI", &InGameGUIManager::pauseGUI);
    t.Field("resultGUI", &InGameGUIManager::resultGUI);
    t.Field("limitGUI", &InGameGUIManager::limitGUI);
    t.Field("frameGUI", &InGameGUIManager::frameGUI);
    t.Field("productGUI", &InGameGUIManager::productGUI);
    t.Field("chaseBallGUI", &InGameGUIManager::chaseBallGUI);
    t.Field("gameStartGUI", &InGameGUIManager::gameStartGUI);
    t.Field("subInfoGUI", &InGameGUIManager::subInfoGUI);
    t.Field("ballSelectMenu", &InGameGUIManager::ballSelectMenu);
    t.Field("CoinInfo", &InGameGUIManager::CoinInfo);
    t.Field("equipBallInfoButton", &InGameGUIManager::equipBallInfoButton);
    t.Field("equipBallLife", &InGameGUIManager::equipBallLife);
    t.Field("limitNumbers", &InGameGUIManager::limitNumbers);
    t.Field("playerCoinNumbers", &InGameGUIManager::playerCoinNumbers);
    t.Field("shotArea", &InGameGUIManager::shotArea);
    t.Field("repairPleaseWindow", &InGameGUIManager::repairPleaseWindow);
    t.Field("cleaarInfo", &InGameGUIManager::cleaarInfo);
    t.Field("retryOKButton", &InGameGUIManager::retryOKButton);
    t.Field("retireOKButton", &InGameGUIManager::retireOKButton);
    t.Field("startOnFadeIn", &InGameGUIManager::startOnFadeIn);
    // Buttons of the HUD.
    t.Method("ShowBallSelectMenu", &InGameGUIManager::ShowBallSelectMenu);
    t.Method("CloseBallSelectMenu", &InGameGUIManager::CloseBallSelectMenu);
    t.Method("ShowPauseMenu", &InGameGUIManager::ShowPauseMenu);
    t.Method("ClosePauseMenu", &InGameGUIManager::ClosePauseMenu);
    t.Method("ShowPinZoom", &InGameGUIManager::ShowPinZoom);
    t.Method("ClosePinZoom", &InGameGUIManager::ClosePinZoom);
    t.Method("ChangeLookdownCameraTarget", &InGameGUIManager::ChangeLookdownCameraTarget);
    t.Method("CloseRepairPleaseWindow", &InGameGUIManager::CloseRepairPleaseWindow);
    t.Method("GameStartReady", &InGameGUIManager::GameStartReady);
    t.Method("CloseResultMeun", &InGameGUIManager::CloseResultMeun);
    t.Method("CloseProductMeun", &InGameGUIManager::CloseProductMeun);
}
ENGINE_REGISTER_COMPONENT(InGameGUIManager);

void InGameGUIManager::Start() {
    auto* stage = StageFlowBase::Instance(world());
    // The OK buttons of the retry and retire windows call the controller ("Restart", "GotoTitle":
    // the method names are the buttons' own settings).
    for (auto* ok : {&retryOKButton, &retireOKButton})
        if (*ok && stage) (*ok)->SetTarget(&stage->gameObject());
    // Recorded before any menu borrows the display; CoinInfoHome later restores exactly this
    // parent and local position.
    if (CoinInfo) {
        mCoinHome = CoinInfo->transform().parent();
        mCoinHomePosition = CoinInfo->transform().localPosition();
    }
    // These calls only log. Start carries on, and each later use checks its field again.
    WarnUnset("mainGUI", bool(mainGUI));
    WarnUnset("playerCoinNumbers", bool(playerCoinNumbers));
    WarnUnset("equipBallLife", bool(equipBallLife));
    WarnUnset("equipBallInfoButton", bool(equipBallInfoButton));
    // With no stage controller the HUD falls back to the normal ball, whose life shows as
    // infinite.
    UpdateBallInfo(stage ? stage->GetCurrentBallType() : BallParamType::Normal);
    RefreshCoins();
    InitGUIOnce();
}

// Picks the clear info that belongs to the stage's kind of limit. This has to come before the two
// score calls at the end, since they write through cleaarInfo. If the matching panel is missing,
// the object set in the scene stays in use.
void InGameGUIManager::InitGUIOnce() {
    auto* stage = StageFlowBase::Instance(world());
    if (!stage) return;
    if (stage->GetLimitType() != LimitType::Frame) {
        if (auto* limit = On<LimitGUIPort>(limitGUI)) cleaarInfo = limit->CleaarInfo();
        // Only stages not limited by frames fill the limit counter here.
        SetLimitCount(stage->NowLimit());
    } else if (auto* frame = On<FrameGUIPort>(frameGUI)) {
        cleaarInfo = frame->CleaarInfo();
    }
    SetNowCrearScore(stage->NowClearScore());
    SetCrearScore(stage->ClearScore());
}

// ---- panels -----------------------------------------------------------------------------------

void InGameGUIManager::ChangeGUI(engine::GameObject* panel) {
    // Hiding everything first means at most one panel of this group is left up, and passing null
    // leaves none. ShownPanel walks the same list, so a new panel has to be added to both. The
    // limit, frame sheet and start objects are not in the group and are left alone.
    for (auto* p : {&mainGUI, &pinZoomGUI, &ballSelectGUI, &pauseGUI, &resultGUI, &productGUI, &chaseBallGUI})
        SetShown(*p, false);
    if (panel) panel->SetActive(true);
}

void InGameGUIManager::ShowMainGUI() {
    ChangeGUI(mainGUI.get());
    // As a child of the main panel, the sub info is shown and hidden along with it.
    if (subInfoGUI && mainGUI) subInfoGUI->transform().SetParent(&mainGUI->transform(), true);
}

void InGameGUIManager::CloseMainGUI() {
    SetShown(mainGUI, false);
}

void InGameGUIManager::DispSubInfo() {
    // Without a parent the sub info no longer depends on a panel, so ChangeGUI cannot hide it by
    // hiding its former parent.
    if (subInfoGUI) subInfoGUI->transform().SetParent(nullptr, true);
}

void InGameGUIManager::ShowBallSelectMenu() {
    world().log().Info("ShowBallSelectMenu");
    ChangeGUI(ballSelectGUI.get());
    RefreshCoins();
    if (ballSelectMenu) {
        MoveCoinInfo(ballSelectMenu->GetCoinPos());
        // Open runs once the panel is active, the coin count is fresh and the coin display sits on
        // the menu's anchor.
        ballSelectMenu->Open();
    }
    SetPause(true);
}

void InGameGUIManager::CloseBallSelectMenu() {
    CoinInfoHome();
    // The port has no Close, hence the cast to the real menu; another implementation of the port
    // is simply not closed, but the panel still changes.
    if (auto* menu = dynamic_cast<BallSelectMenu*>(ballSelectMenu.get())) menu->Close();
    ChangeGUI(mainGUI.get());
    SetPause(false);
}

void InGameGUIManager::ShowResultMeun() {
    ChangeGUI(resultGUI.get());
    // ChangeGUI has just hidden the main panel, so moving the sub info under it takes the sub info
    // off the result screen.
    if (subInfoGUI && mainGUI) subInfoGUI->transform().SetParent(&mainGUI->transform(), true);
}

void InGameGUIManager::CloseResultMeun() {
    // Leaves no panel of the group up, whereas CloseProductMeun goes back to the main panel.
    SetShown(resultGUI, false);
}
void InGameGUIManager::ShowProductMeun() {
    ChangeGUI(productGUI.get());
}
void InGameGUIManager::CloseProductMeun() {
    ChangeGUI(mainGUI.get());
}

void InGameGUIManager::ShowPauseMenu() {
    ChangeGUI(pauseGUI.get());
    if (auto* menu = On<PauseMenuPort>(pauseGUI)) {
        menu->SetPauseMode();
        MoveCoinInfo(menu->GetCoinPos());
    }
    RefreshCoins();
    // Goes through SetPause so that the menu, and no longer a focus loss, owns the hold on play.
    SetPause(true);
}

void InGameGUIManager::ClosePauseMenu() {
    CoinInfoHome();
    ChangeGUI(mainGUI.get());
    SetPause(false);
}

// Uses the same panel as the pause menu, but in retry mode and without touching the pause state.
// In this mode neither the back key nor the pause key closes the panel.
void InGameGUIManager::ShowReTryMenu() {
    ChangeGUI(pauseGUI.get());
    if (auto* menu = On<PauseMenuPort>(pauseGUI)) {
        menu->SetReTryMode();
        MoveCoinInfo(menu->GetCoinPos());
    }
    RefreshCoins();
}

void InGameGUIManager::VanishiPauseMenu() {
    if (auto* menu = On<PauseMenuPort>(pauseGUI)) menu->VanishButton();
}

void InGameGUIManager::ShowReTryCoinShortMenu() {
    if (auto* menu = On<PauseMenuPort>(pauseGUI)) {
        // The retry window is closed before the coin shortage window opens, so the second takes
        // the place of the first.
        menu->CloseRetryWindow();
        menu->OpenRetryCoinShortWindow();
    }
}

void InGameGUIManager::ShowPinZoom() {
    ChangeGUI(pinZoomGUI.get());
    SetShown(shotArea, false);  // the overview is for looking: no throw from under it
    if (auto* stage = StageFlowBase::Instance(world())) stage->SetActiveLookdownCamera(true);
    // The pause has to come before the time scale is set, so that the 1.0 written below is the
    // last word. While the overview is up, game time therefore runs although play is paused: code
    // that needs to know whether play is held must ask GameManager, not the time scale.
    SetPause(true);
    // The overview still moves its camera while play is held.
    world().time().timeScale = 1.0f;
}

// Undoes each step of ShowPinZoom. Without the second line the shot area would stay hidden and no
// throw could start.
void InGameGUIManager::ClosePinZoom() {
    ChangeGUI(mainGUI.get());
    SetShown(shotArea, true);
    if (auto* stage = StageFlowBase::Instance(world())) stage->SetActiveLookdownCamera(false);
    SetPause(false);
}

void InGameGUIManager::ChangeLookdownCameraTarget() {
    if (auto* stage = StageFlowBase::Instance(world())) stage->ChangeLookdownCameraTarget();
}

void InGameGUIManager::ShowChaseBallGUI() {
    ChangeGUI(chaseBallGUI.get());
    if (auto* chase = On<ChaseBallGUIPort>(chaseBallGUI)) chase->SetInit();
    // The sub info follows the chase panel while the ball rolls; ShowChaseBallResultGUI detaches
    // it again once there is a result.
    if (subInfoGUI && chaseBallGUI) subInfoGUI->transform().SetParent(&chaseBallGUI->transform(), true);
}

void InGameGUIManager::ShowChaseBallResultGUI(ResultType type) {
    if (auto* chase = On<ChaseBallGUIPort>(chaseBallGUI)) chase->SetResult(type);
    if (subInfoGUI) subInfoGUI->transform().SetParent(nullptr, true);
}

void InGameGUIManager::OpenRepairPleaseWindow() {
    OpenHudWindow(repairPleaseWindow);
}
void InGameGUIManager::CloseRepairPleaseWindow() {
    SetShown(repairPleaseWindow, false);
}

void InGameGUIManager::GameStartReady() {
    // Set before anything starts, so the check that Update makes every frame cannot start play a
    // second time, even when a button or the controller called this first.
    mPlayStarted = true;
    if (auto* start = On<GameStartGUIPort>(gameStartGUI))
        start->ReadyStart();
    else
        ShowMainGUI();  // no start sequence in this scene: straight to play
}

// Polled from Update until play has started. A scene without a Fade counts as already faded in, so
// play starts on the first Update.
void InGameGUIManager::StartPlayAfterFadeIn() {
    if (!startOnFadeIn || mPlayStarted) return;
    auto* fade = Fade::Instance(world());
    if (fade && fade->IsFading()) return;
    GameStartReady();
}

// ---- counters and sheet -----------------------------------------------------------------------

void InGameGUIManager::SetEquipBallLife() {
    auto* stage = StageFlowBase::Instance(world());
    if (equipBallLife && stage) equipBallLife->SetNum(stage->GetBallLife(stage->GetCurrentBallType()));
}

// The position is relative to the current parent, which is a menu's anchor while a menu has
// borrowed the display.
void InGameGUIManager::SetCoinInfoPos(engine::Vector3 position) {
    if (CoinInfo) CoinInfo->transform().SetLocalPosition(position);
}

void InGameGUIManager::MoveFrameCenter(int from, int here, float centerPos) {
    if (auto* frame = On<FrameGUIPort>(frameGUI)) frame->MoveCenter(from, here, centerPos);
}

// Maps a 0-based frame of the stage to a box of the sheet, where short stages use the last boxes.
// If MaxFrame is 10 and the stage has 3 frames, frame 0 goes to box 0 + 10 - 3 = 7 and frame 2 to
// box 9. With no stage the offset is zero.
int InGameGUIManager::FrameBox(int scoreNo) const {
    auto* stage = StageFlowBase::Instance(world());
    const int frameLimit = stage ? stage->GetFrameLimit() : StageFlowBase::MaxFrame;
    return scoreNo + StageFlowBase::MaxFrame - frameLimit;
}

void InGameGUIManager::SetDownPinsScore(int scoreNum, int scoreNo, int shotNo, ResultType resultFlg) {
    if (auto* frame = On<FrameGUIPort>(frameGUI))
        frame->SetDownPins(scoreNum, FrameBox(scoreNo), shotNo, resultFlg);
}

void InGameGUIManager::SetNowScore(int scoreNum, int scoreNo) {
    if (auto* frame = On<FrameGUIPort>(frameGUI)) frame->SetNowScore(scoreNum, FrameBox(scoreNo));
}

void InGameGUIManager::SetBGAtNowScore() {
    if (auto* frame = On<FrameGUIPort>(frameGUI)) frame->SetBGAtNowScore();
}

void InGameGUIManager::SetNowCrearScore(int n) {
    if (cleaarInfo) cleaarInfo->SetNowClearScore(n);
}

void InGameGUIManager::SetCrearScore(int n) {
    if (cleaarInfo) cleaarInfo->SetClearScore(n);
}

void InGameGUIManager::SetLimitCount(int n) {
    if (limitNumbers) limitNumbers->SetNum(n);
}

void InGameGUIManager::UpdateBallInfo(BallParamType slot) {
    if (equipBallInfoButton) {
        // The suffixes are spelled as in the sprite names, and SlotOfButton in the run summary
        // reads the same names back. Any other slot leaves the bare prefix, which the summary
        // reports as no slot.
        const char* suffix = slot == BallParamType::Normal  ? "nomal"
                             : slot == BallParamType::Power ? "heavy"
                             : slot == BallParamType::Aim   ? "courve"
                                                            : "";
        equipBallInfoButton->SetSprite(std::string("botton_a_ball_") + suffix);
    }
    if (equipBallLife) {
        equipBallLife->SetActive(true);
        auto* gm = GameManager::Instance(world());
        auto* stage = StageFlowBase::Instance(world());
        // The normal ball never shows a count, and in the tutorial no ball does. Otherwise the
        // count comes from the stage; without one the counter keeps its last value.
        if (slot == BallParamType::Normal || (gm && gm->IsTutorial())) {
            equipBallLife->SetInfinity();
        } else if (stage) {
            equipBallLife->SetNum(stage->GetBallLife(slot));
        }
    }
    RefreshCoins();
}

void InGameGUIManager::MoveCoinInfo(engine::GameObject* anchor) {
    // With no anchor the coin display stays where it is.
    if (!CoinInfo || !anchor) return;
    CoinInfo->transform().SetParent(&anchor->transform(), false);
    // A zero local position puts the display right on the anchor, whatever offset it had under its
    // former parent.
    CoinInfo->transform().SetLocalPosition(engine::vec::zero);
}

// The menus borrow the coin display; back on the main screen it returns to its own place.
void InGameGUIManager::CoinInfoHome() {
    if (!CoinInfo || !mCoinHome) return;
    CoinInfo->transform().SetParent(mCoinHome.get(), false);
    // Set after the parent, because the recorded position is relative to the home parent.
    CoinInfo->transform().SetLocalPosition(mCoinHomePosition);
}

// Nothing here watches the money: the count is read when this is called, so a change while a menu
// is open shows only after another call.
void InGameGUIManager::RefreshCoins() {
    auto* gm = GameManager::Instance(world());
    if (playerCoinNumbers && gm) playerCoinNumbers->SetNum(gm->PlayerMoney());
}

void InGameGUIManager::SetPause(bool paused) {
    // Any explicit pause or resume takes over from a hold begun by losing focus. If focus goes
    // while a ball rolls and a menu then opens, the returning focus finds the flag cleared and
    // leaves the menu's pause in place.
    mHeldByFocus = false;
    if (auto* gm = GameManager::Instance(world())) gm->SetIsPause(paused);
}

void InGameGUIManager::WarnUnset(const char* field, bool set) {
    if (!set) world().log().Errorf("InGameGUIManager '{}': field '{}' is not set; skipped", gameObject().name, field);
}

// Finds the panel from the objects' own active flags, so there is no separate record to keep in
// step. Null is a normal answer, for example after CloseMainGUI; IsAiming then says no, and the
// back key does not open the pause menu.
engine::GameObject* InGameGUIManager::ShownPanel() const {
    for (auto* p : {&mainGUI, &pinZoomGUI, &ballSelectGUI, &pauseGUI, &resultGUI, &productGUI, &chaseBallGUI})
        if (*p && (*p)->activeSelf()) return p->get();
    return nullptr;
}

}  // namespace game
