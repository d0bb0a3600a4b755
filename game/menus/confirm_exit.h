#pragma once
// ConfirmExit: the quit dialog the back key opens (Escape on the desktop, pad B) when no window
// of the screen takes the key. Any scene may carry it. While the dialog is open the game is paused; Quit ends the app (the game manager saves on
// the way out), Return closes the dialog.
#include "engine/core/world.h"

namespace game {

class ConfirmExit final : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> confirmObj;  // the dialog
    bool isOpenConfirmExit = false;

    bool IsOpenConfirmExit() const { return isOpenConfirmExit; }

    void Start() override;
    void Open();
    void PressQuit();
    void PressReturn();

    static void Reflect(engine::TypeInfo<ConfirmExit>& t);
};

}  // namespace game
