/*
 * Fills in the pause panel's labels once at Start and then only toggles its windows and buttons.
 * No separate state is kept: whether a window is open, the menu is in retry mode or the buttons
 * have vanished is read from the active flags of the scene objects. Changing one of those objects
 * elsewhere therefore changes what the menu reports.
 */
#include "game/hud/pause_menu.h"

#include "engine/core/game_object.h"
#include "game/hud/hud_objects.h"
#include "engine/core/world.h"
#include "game/core/game_manager.h"

namespace game {

void PauseMenu::Reflect(engine::TypeInfo<PauseMenu>& t) {
    t.Field("coinPos", &PauseMenu::coinPos);
    t.Field("courseMozi", &PauseMenu::courseMozi);
    t.Field("missionNums", &PauseMenu::missionNums);
    t.Field("retryCostNums", &PauseMenu::retryCostNums);
    t.Field("retryCostFree", &PauseMenu::retryCostFree);
    t.Field("retryCostWindowNums", &PauseMenu::retryCostWindowNums);
    t.Field("retryCostWindowFree", &PauseMenu::retryCostWindowFree);
    t.Field("retryWindow", &PauseMenu::retryWindow);
    t.Field("retryCoinShortWindow", &PauseMenu::retryCoinShortWindow);
    t.Field("retireWindow", &PauseMenu::retireWindow);
    t.Field("backButton", &PauseMenu::backButton);
    t.Field("allButton", &PauseMenu::allButton);
    t.Method("OpenRetryWindow", &PauseMenu::OpenRetryWindow);
    t.Method("CloseRetryWindow", &PauseMenu::CloseRetryWindow);
    t.Method("OpenRetryCoinShortWindow", &PauseMenu::OpenRetryCoinShortWindow);
    t.Method("CloseRetryCoinShortWindow", &PauseMenu::CloseRetryCoinShortWindow);
    t.Method("OpenRetireWindow", &PauseMenu::OpenRetireWindow);
    t.Method("CloseRetireWindow", &PauseMenu::CloseRetireWindow);
}
ENGINE_REGISTER_COMPONENT(PauseMenu);

void PauseMenu::Start() {
    auto* gm = GameManager::Instance(world());
    if (!gm) return;
    if (courseMozi) {
        const ClassType c = gm->GetClassType();
        courseMozi->SetSprite(c == ClassType::Special  ? "moji_course_special"
                              : c == ClassType::UpDown ? "moji_course_updown"
                                                       : "moji_course_flat");
    }
    // StageNo counts from zero, so stage 0 is shown as mission 1.
    if (missionNums) missionNums->SetNum(gm->StageNo() + 1);
    const int cost = gm->MissionCost();
    // The cost counters and the free labels are opposites. A cost of 30 shows 30 and hides the
    // free labels; a cost of 0 or less hides the counters.
    const bool free = cost <= 0;
    for (auto* counter : {&retryCostNums, &retryCostWindowNums}) {
        if (!*counter) continue;
        (*counter)->SetNum(free ? 0 : cost);
        (*counter)->gameObject().SetActive(!free);
    }
    SetShown(retryCostFree, free);
    SetShown(retryCostWindowFree, free);
}

void PauseMenu::SetPauseMode() {
    SetShown(backButton, true);
}
// The hidden back button is itself the mode flag that IsRetryMode reads.
void PauseMenu::SetReTryMode() {
    SetShown(backButton, false);
}
void PauseMenu::OpenRetryWindow() {
    OpenHudWindow(retryWindow);
}
void PauseMenu::CloseRetryWindow() {
    SetShown(retryWindow, false);
}
void PauseMenu::OpenRetryCoinShortWindow() {
    OpenHudWindow(retryCoinShortWindow);
}
void PauseMenu::CloseRetryCoinShortWindow() {
    SetShown(retryCoinShortWindow, false);
}
void PauseMenu::OpenRetireWindow() {
    OpenHudWindow(retireWindow);
}
void PauseMenu::CloseRetireWindow() {
    SetShown(retireWindow, false);
}
void PauseMenu::VanishButton() {
    SetShown(allButton, false);
}

engine::GameObject* PauseMenu::OpenWindow() const {
    // The array order is the stacking order. With both the coin-short and the retry window open,
    // the coin-short one counts as the top.
    for (auto* w : {&retryCoinShortWindow, &retireWindow, &retryWindow})
        if (*w && (*w)->activeSelf()) return w->get();
    return nullptr;
}

}  // namespace game

namespace game {

// Closes at most one window per call, so stacked windows need one call each. False means none was
// open and the caller may act on the menu itself.
bool PauseMenu::CloseTopWindow() {
    engine::GameObject* top = OpenWindow();
    if (!top) return false;
    top->SetActive(false);
    return true;
}

}  // namespace game
