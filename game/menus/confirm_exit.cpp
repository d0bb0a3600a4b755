#include "game/menus/confirm_exit.h"

#include "engine/gui/gui_system.h"
#include "engine/gui/key_navigator.h"
#include "game/core/game_manager.h"

namespace game {

void ConfirmExit::Start() {
    // The back key comes here when no window of the screen takes it: phones and the desktop
    // alike, since Escape is what a desktop player presses to leave. A second press closes it.
    engine::GuiSystem::Of(world()).keys().AddBackHandler(
        [this] {
            if (isOpenConfirmExit)
                PressReturn();
            else
                Open();
            return true;
        },
        this);
}

void ConfirmExit::Open() {
    if (isOpenConfirmExit) return;
    isOpenConfirmExit = true;
    if (auto* gm = GameManager::Instance(world())) gm->SetIsPause(true);
    if (confirmObj) confirmObj->SetActive(true);
}

void ConfirmExit::PressQuit() {
    world().log().Info("ConfirmExit: quit");
    auto& pf = world().platform();
    if (pf.quit) {
        pf.quit();
    } else {
        PressReturn();  // a platform that cannot quit just closes the dialog
    }
}

void ConfirmExit::PressReturn() {
    isOpenConfirmExit = false;
    if (confirmObj) confirmObj->SetActive(false);
    if (auto* gm = GameManager::Instance(world())) gm->SetIsPause(false);
}

void ConfirmExit::Reflect(engine::TypeInfo<ConfirmExit>& t) {
    t.Field("confirmObj", &ConfirmExit::confirmObj);
    t.Field("isOpenConfirmExit", &ConfirmExit::isOpenConfirmExit);
    t.Method("PressQuit", &ConfirmExit::PressQuit);
    t.Method("PressReturn", &ConfirmExit::PressReturn);
    t.Method("Open", &ConfirmExit::Open);
}

}  // namespace game

using game::ConfirmExit;
ENGINE_REGISTER_COMPONENT(ConfirmExit);
