/*
 * Runs the menu where the player equips a ball, repairs worn ones and reads a short explanation.
 * Ball life, costs and the equipped type belong to the stage, and coins to the game manager; the
 * menu redraws from them after a change. Opening a repair window stores mRepairTarget, which
 * RunRepair later uses, so the window has to be opened for a slot first. A choice raises bDecide,
 * which LateUpdate lowers again.
 */
#include "game/menus/ball_select_menu.h"

#include "engine/core/game_object.h"
#include "game/hud/hud_objects.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/core/game_manager.h"
#include "game/hud/in_game_gui_manager.h"
#include "game/stage/stage_flow_base.h"

namespace game {

namespace {
// The enum values also serve as indices into ballIcons, ballFilter and the repair button lists, so
// those lists must follow the enum's order.
constexpr BallParamType kSlots[] = {BallParamType::Normal, BallParamType::Power, BallParamType::Aim};
}  // namespace

void BallSelectMenu::Reflect(engine::TypeInfo<BallSelectMenu>& t) {
    t.Field("repairCost", &BallSelectMenu::repairCost);
    t.Field("playerCoinNum", &BallSelectMenu::playerCoinNum);
    t.Field("ballIcons", &BallSelectMenu::ballIcons);
    t.Field("ballFilter", &BallSelectMenu::ballFilter);
    t.Field("equipCursor", &BallSelectMenu::equipCursor);
    t.Field("repairButtons", &BallSelectMenu::repairButtons);
    t.Field("repairOffButtons", &BallSelectMenu::repairOffButtons);
    t.Field("windowSprite", &BallSelectMenu::windowSprite);
    t.Field("coinPos", &BallSelectMenu::coinPos);
    t.Field("repairCompletionWindow", &BallSelectMenu::repairCompletionWindow);
    t.Field("coinShortWindow", &BallSelectMenu::coinShortWindow);
    t.Field("tutorialWindow", &BallSelectMenu::tutorialWindow);
    t.Field("tutorialText", &BallSelectMenu::tutorialText);
    t.Field("ballExpositionText", &BallSelectMenu::ballExpositionText);
    t.Method("ChangeNormalBall", &BallSelectMenu::ChangeNormalBall);
    t.Method("ChangePowerBall", &BallSelectMenu::ChangePowerBall);
    t.Method("ChangeAimBall", &BallSelectMenu::ChangeAimBall);
    t.Method("OpenRepairWindowNormal", &BallSelectMenu::OpenRepairWindowNormal);
    t.Method("OpenRepairWindowPower", &BallSelectMenu::OpenRepairWindowPower);
    t.Method("OpenRepairWindowAim", &BallSelectMenu::OpenRepairWindowAim);
    t.Method("RunRepair", &BallSelectMenu::RunRepair);
    t.Method("CloseRepairWindow", &BallSelectMenu::CloseRepairWindow);
    t.Method("OpenRepairCompletionWindow", &BallSelectMenu::OpenRepairCompletionWindow);
    t.Method("CloseRepairCompletionWindow", &BallSelectMenu::CloseRepairCompletionWindow);
    t.Method("OpenCoinShortWindow", &BallSelectMenu::OpenCoinShortWindow);
    t.Method("CloseCoinShortWindow", &BallSelectMenu::CloseCoinShortWindow);
    t.Method("OpenTutorialWindow", &BallSelectMenu::OpenTutorialWindow);
    t.Method("TouchTutorialNext", &BallSelectMenu::TouchTutorialNext);
}
ENGINE_REGISTER_COMPONENT(BallSelectMenu);

void BallSelectMenu::LateUpdate() {
    // Makes bDecide a short pulse: whoever needs to know about a choice has to read it before this
    // runs.
    bDecide = false;
}

engine::GameObject* BallSelectMenu::Icon(BallParamType slot) const {
    const int i = int(slot);
    // Returns null for BallParamType::Num, for a list that is too short and for an empty entry, so
    // callers test just the pointer.
    return i >= 0 && i < int(ballIcons.size()) ? ballIcons[i].get() : nullptr;
}

void BallSelectMenu::Open() {
    gameObject().SetActive(true);
    if (auto* stage = StageFlowBase::Instance(world())) {
        const BallParamType current = stage->GetCurrentBallType();
        // A type outside the slots leaves the cursor on its present icon.
        if (int(current) >= 0 && int(current) < int(BallParamType::Num)) ChangeCursorParent(Icon(current));
    }
    UpdateFilters();
    // With 0, a single lost life is enough to enable repair; RunRepair passes 1 instead.
    UpdateRepairButtons(0);
    RefreshSprites();
    bDecide = false;
    if (auto* stage = StageFlowBase::Instance(world()); stage && ballExpositionText) {
        const int slot = int(stage->GetCurrentBallType());
        if (slot >= 0 && slot < int(BallParamType::Num)) ballExpositionText->LoadText(slot);
    }
    // The first time, the menu explains itself (until the explanation has been read to its end).
    auto* gm = GameManager::Instance(world());
    // The used flag is set in TouchTutorialNext after the last page, so a menu closed halfway
    // through explains itself again next time. During the game's tutorial the window stays away.
    if (gm && !gm->IsBallSelectUsed() && !gm->IsTutorial()) OpenTutorialWindow();
}

void BallSelectMenu::Close() {
    gameObject().SetActive(false);
    bDecide = false;
}

void BallSelectMenu::UpdateFilters() {
    auto* stage = StageFlowBase::Instance(world());
    if (!stage) return;
    // The normal ball has no place in this loop: it is not treated as something that can run out,
    // and ChooseSlot exempts it as well.
    for (BallParamType slot : {BallParamType::Power, BallParamType::Aim}) {
        const int i = int(slot);
        if (i < int(ballFilter.size())) SetShown(ballFilter[i], stage->GetBallLife(slot) == 0);
    }
}

void BallSelectMenu::UpdateRepairButtons(int missingBelow) {
    auto* stage = StageFlowBase::Instance(world());
    if (!stage) return;
    for (BallParamType slot : kSlots) {
        const int i = int(slot);
        // A slot without a repair button is skipped whole, so its off button is left alone too.
        if (i >= int(repairButtons.size()) || !repairButtons[i]) continue;
        // With a maximum of 3 and 2 lives left, missingBelow 0 tests 2 < 3 and enables repair,
        // while 1 tests 2 < 2 and disables it. With 1 life left, both enable it.
        const bool repairable = stage->GetBallLife(slot) < stage->GetBallMaxLife(slot) - missingBelow;
        repairButtons[i]->gameObject().SetActive(repairable);
        if (i < int(repairOffButtons.size()) && repairOffButtons[i])
            repairOffButtons[i]->gameObject().SetActive(!repairable);
    }
}

void BallSelectMenu::RefreshSprites() {
    if (auto* gm = GameManager::Instance(world()); gm && playerCoinNum) playerCoinNum->SetNum(gm->PlayerMoney());
    auto* stage = StageFlowBase::Instance(world());
    if (!stage) return;
    for (BallParamType slot : {BallParamType::Power, BallParamType::Aim}) {
        auto* icon = Icon(slot);
        // The life counter is looked up under the icon on each refresh, so an icon without one is
        // simply passed over.
        if (auto* life = icon ? icon->GetComponentInChildren<NumberCounter>(true) : nullptr)
            life->SetNum(stage->GetBallLife(slot));
    }
}

void BallSelectMenu::ChangeCursorParent(engine::GameObject* parent) {
    if (!equipCursor || !parent) return;
    // The offset is saved and put back after the move, so the cursor sits at the same place on
    // each icon instead of being shifted by the new parent.
    const engine::Vector3 local = equipCursor->localPosition();
    equipCursor->SetParent(&parent->transform(), false);
    equipCursor->SetLocalPosition(local);
}

// The cursor's parent is the one record of where it stands, so the slot is found by comparing it
// with the icons. Num means the cursor is missing or sits on none of them.
BallParamType BallSelectMenu::CursorSlot() const {
    if (!equipCursor || !equipCursor->parent()) return BallParamType::Num;
    for (BallParamType slot : kSlots)
        if (auto* icon = Icon(slot); icon && equipCursor->parent() == &icon->transform()) return slot;
    return BallParamType::Num;
}

void BallSelectMenu::ChooseSlot(BallParamType slot, int text) {
    auto* stage = StageFlowBase::Instance(world());
    if (!stage) return;
    // Raised before the life check, so choosing a worn-out ball also counts as a decision.
    bDecide = true;
    // The prompt does not stop the choice: the cursor still moves and ChangeBall is still called
    // for a ball with no life.
    if (slot != BallParamType::Normal && stage->GetBallLife(slot) == 0) {
        if (auto* hud = InGameGUIManager::Instance(world())) hud->OpenRepairPleaseWindow();
    }
    ChangeCursorParent(Icon(slot));
    stage->ChangeBall(slot);
    if (ballExpositionText) ballExpositionText->LoadText(text);
}

// The three handlers exist because buttons call methods by name without an argument. The text
// number equals the slot's index, as Open relies on when it loads the text for the current ball.
void BallSelectMenu::ChangeNormalBall() {
    ChooseSlot(BallParamType::Normal, 0);
}
void BallSelectMenu::ChangePowerBall() {
    ChooseSlot(BallParamType::Power, 1);
}
void BallSelectMenu::ChangeAimBall() {
    ChooseSlot(BallParamType::Aim, 2);
}

void BallSelectMenu::OpenRepairWindowFor(BallParamType slot) {
    // Remembered for RunRepair, which the window's button calls without saying which ball is
    // meant.
    mRepairTarget = slot;
    if (slot != BallParamType::Normal) {
        auto* stage = StageFlowBase::Instance(world());
        if (stage && repairCost) repairCost->SetNum(stage->GetRepairCost(slot));
    }
    OpenHudWindow(windowSprite);
}

void BallSelectMenu::OpenRepairWindowNormal() {
    OpenRepairWindowFor(BallParamType::Normal);
}
void BallSelectMenu::OpenRepairWindowPower() {
    OpenRepairWindowFor(BallParamType::Power);
}
void BallSelectMenu::OpenRepairWindowAim() {
    OpenRepairWindowFor(BallParamType::Aim);
}

void BallSelectMenu::RunRepair() {
    auto* stage = StageFlowBase::Instance(world());
    // The repair has to come before the refreshes below, since they read life and coins afresh.
    // Without a stage nothing is spent, which leads to the same window as a refused repair.
    const int spent = stage ? stage->RepairBall(mRepairTarget) : 0;
    SetShown(windowSprite, false);
    RefreshSprites();
    UpdateFilters();
    // After an attempt a slot missing one life shows the disabled face until the menu reopens.
    UpdateRepairButtons(1);
    if (spent <= 0)
        OpenCoinShortWindow();
    else
        OpenRepairCompletionWindow();
}

void BallSelectMenu::CloseRepairWindow() {
    SetShown(windowSprite, false);
}
void BallSelectMenu::OpenRepairCompletionWindow() {
    OpenHudWindow(repairCompletionWindow);
}
void BallSelectMenu::CloseRepairCompletionWindow() {
    SetShown(repairCompletionWindow, false);
}
void BallSelectMenu::OpenCoinShortWindow() {
    OpenHudWindow(coinShortWindow);
}
void BallSelectMenu::CloseCoinShortWindow() {
    SetShown(coinShortWindow, false);
}
void BallSelectMenu::OpenTutorialWindow() {
    OpenHudWindow(tutorialWindow);
}

void BallSelectMenu::TouchTutorialNext() {
    // CurrentPage counts from 0: with three pages, touches on pages 0 and 1 turn the page and the
    // one on page 2 closes the window. Without a text object the first touch closes it.
    if (tutorialText && tutorialText->CurrentPage() + 1 != tutorialText->PageNum()) {
        tutorialText->NextPage();
        return;
    }
    SetShown(tutorialWindow, false);
    // Reached just after the last page, and this is what stops Open from showing the explanation
    // again.
    if (auto* gm = GameManager::Instance(world())) gm->SetIsBallSelectUsed(true);
    // Back to the first page for the next reading.
    if (tutorialText)
        for (int i = 0; i < tutorialText->PageNum(); ++i) tutorialText->PrevPage();
}

engine::GameObject* BallSelectMenu::OpenWindow() const {
    // The order is the priority: the two outcome windows are tested before the repair window and
    // the explanation, so if several are active the outcome is reported first.
    for (auto* w : {&coinShortWindow, &repairCompletionWindow, &windowSprite, &tutorialWindow})
        if (*w && (*w)->activeSelf()) return w->get();
    return nullptr;
}

// True means that a window took the request, not that it closed: an explanation with pages left
// moves on one page and stays open. False leaves the caller free to act on the menu itself.
bool BallSelectMenu::CloseTopWindow() {
    engine::GameObject* top = OpenWindow();
    if (!top) return false;
    if (top == tutorialWindow.get())
        TouchTutorialNext();  // leaving the explanation counts as having read it
    else
        top->SetActive(false);
    return true;
}

}  // namespace game
