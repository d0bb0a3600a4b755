#include "game/menus/confirm_exit.h"

#include "engine/input/input.h"
#include "game/core/game_manager.h"

namespace game {

void ConfirmExit::Update() {
    // Held, not pressed: a key kept down leaves the open dialog alone, and after Return the next
    // press opens it again. Phones and the desktop alike, since Escape is what a desktop player
    // presses to leave.
    if (!world().input().GetKey("escape") || isOpenConfirmExit) return;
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
}

}  // namespace game

using game::ConfirmExit;
ENGINE_REGISTER_COMPONENT(ConfirmExit);
