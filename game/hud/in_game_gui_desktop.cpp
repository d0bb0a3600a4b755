// InGameGUIManager: the desktop habits. The back key (Escape, the phones' back key, pad B) closes
// what is on top or opens the pause menu while aiming; P (pad Start) toggles the pause menu;
// losing the window's focus or the gamepad pauses.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/key_navigator.h"
#include "engine/input/input.h"
#include "game/core/game_manager.h"
#include "game/hud/in_game_gui_manager.h"
#include "game/hud/pause_menu.h"
#include "game/menus/ball_select_menu.h"
#include "game/stage/stage_flow_base.h"

namespace game {

bool InGameGUIManager::IsAiming() const {
    if (!mainGUI || ShownPanel() != mainGUI.get()) return false;
    // Under a tutorial window nothing is aimed: a pause menu there would hold the window's time.
    if (auto* tutorial = world().FindObjectOfType<TutorialPort>(); tutorial && tutorial->HoldsScreen()) return false;
    auto* stage = StageFlowBase::Instance(world());
    return stage && !stage->IsGameClear() && !stage->IsGameOver();
}

void InGameGUIManager::TakeBackKey() {
    // The GUI's one owner of the back key hands it here when no window of its own takes it.
    if (mBackHandler) return;
    mBackHandler = engine::GuiSystem::Of(world()).keys().AddBackHandler(
        [this] {
            BackKey();
            return true;
        },
        this);
}

void InGameGUIManager::Update() {
    StartPlayAfterFadeIn();
    TakeBackKey();
    auto& input = world().input();
    if (input.GamepadLost()) mPauseWhenAiming = true;
    if (mPauseWhenAiming && IsAiming()) {
        // The gamepad went mid-throw: the game waits in the pause menu, whatever comes next.
        mPauseWhenAiming = false;
        ShowPauseMenu();
    } else if (input.GetKeyDown("p") || input.GetPadButtonDown("start")) {
        auto* menu = On<PauseMenu>(pauseGUI);
        if (IsAiming())
            ShowPauseMenu();
        else if (pauseGUI && pauseGUI->activeSelf() && menu && !menu->IsRetryMode() && !menu->OpenWindow() &&
                 !menu->ButtonsVanished())
            ClosePauseMenu();
    }
}

void InGameGUIManager::BackKey() {
    if (repairPleaseWindow && repairPleaseWindow->activeSelf()) {
        CloseRepairPleaseWindow();
        return;
    }
    engine::GameObject* shown = ShownPanel();
    if (shown && shown == pauseGUI.get()) {
        auto* menu = On<PauseMenu>(pauseGUI);
        // While a retry or retire is under way nothing may be pressed any more.
        if (!menu || menu->ButtonsVanished() || menu->CloseTopWindow()) return;
        if (!menu->IsRetryMode()) ClosePauseMenu();
        return;
    }
    if (shown && shown == ballSelectGUI.get()) {
        auto* menu = dynamic_cast<BallSelectMenu*>(ballSelectMenu.get());
        if (menu && menu->CloseTopWindow()) return;
        CloseBallSelectMenu();
        return;
    }
    if (shown && shown == pinZoomGUI.get()) {
        ClosePinZoom();
        return;
    }
    if (IsAiming()) ShowPauseMenu();
}

void InGameGUIManager::OnApplicationPause(bool paused) {
    auto* gm = GameManager::Instance(world());
    if (!gm) return;
    if (paused) {
        if (IsAiming()) {
            ShowPauseMenu();
        } else if (!gm->IsPause()) {
            // A ball rolling or a banner up: hold time without a menu until the window is back.
            gm->SetIsPause(true);
            mHeldByFocus = true;
        }
    } else if (mHeldByFocus) {
        SetPause(false);
    }
}

}  // namespace game
