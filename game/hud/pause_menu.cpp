#include "game/hud/pause_menu.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/core/game_manager.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}
}  // namespace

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
    if (missionNums) missionNums->SetNum(gm->StageNo() + 1);
    const int cost = gm->MissionCost();
    const bool free = cost <= 0;
    for (auto* counter : {&retryCostNums, &retryCostWindowNums}) {
        if (!*counter) continue;
        (*counter)->SetNum(free ? 0 : cost);
        (*counter)->gameObject().SetActive(!free);
    }
    Show(retryCostFree, free);
    Show(retryCostWindowFree, free);
}

void PauseMenu::SetPauseMode() {
    Show(backButton, true);
}
void PauseMenu::SetReTryMode() {
    Show(backButton, false);
}
void PauseMenu::OpenRetryWindow() {
    Show(retryWindow, true);
}
void PauseMenu::CloseRetryWindow() {
    Show(retryWindow, false);
}
void PauseMenu::OpenRetryCoinShortWindow() {
    Show(retryCoinShortWindow, true);
}
void PauseMenu::CloseRetryCoinShortWindow() {
    Show(retryCoinShortWindow, false);
}
void PauseMenu::OpenRetireWindow() {
    Show(retireWindow, true);
}
void PauseMenu::CloseRetireWindow() {
    Show(retireWindow, false);
}
void PauseMenu::VanishButton() {
    Show(allButton, false);
}

engine::GameObject* PauseMenu::OpenWindow() const {
    for (auto* w : {&retryCoinShortWindow, &retireWindow, &retryWindow})
        if (*w && (*w)->activeSelf()) return w->get();
    return nullptr;
}

}  // namespace game

namespace game {

bool PauseMenu::CloseTopWindow() {
    engine::GameObject* top = OpenWindow();
    if (!top) return false;
    top->SetActive(false);
    return true;
}

}  // namespace game
