#pragma once
// PauseMenu: the pause panel, also the retry menu after a failed stage. It shows the course class
// and mission number, the retry cost (or "free"), and opens the retry, coin-short and retire
// windows. Pause mode has a back button; retry mode has none, so only retry or retire remain.
#include "engine/core/ref.h"
#include "engine/gui/sprite.h"
#include "game/hud/hud_widget_ports.h"
#include "game/hud/number_counter.h"

namespace game {

class PauseMenu final : public PauseMenuPort {
  public:
    // Designer fields.
    engine::Ref<engine::GameObject> coinPos;
    engine::Ref<engine::Sprite> courseMozi;
    engine::Ref<NumberCounter> missionNums;
    engine::Ref<NumberCounter> retryCostNums;
    engine::Ref<engine::GameObject> retryCostFree;
    engine::Ref<NumberCounter> retryCostWindowNums;
    engine::Ref<engine::GameObject> retryCostWindowFree;
    engine::Ref<engine::GameObject> retryWindow;
    engine::Ref<engine::GameObject> retryCoinShortWindow;
    engine::Ref<engine::GameObject> retireWindow;
    engine::Ref<engine::GameObject> backButton;
    engine::Ref<engine::GameObject> allButton;

    static void Reflect(engine::TypeInfo<PauseMenu>& t);
    void Start() override;

    void SetPauseMode() override;
    void SetReTryMode() override;
    void OpenRetryWindow();
    void CloseRetryWindow() override;
    void OpenRetryCoinShortWindow() override;
    void CloseRetryCoinShortWindow();
    void OpenRetireWindow();
    void CloseRetireWindow();
    void VanishButton() override;
    engine::GameObject* GetCoinPos() override { return coinPos.get(); }

    // The window on top, or null; the back key closes it (true) before it leaves the menu.
    engine::GameObject* OpenWindow() const;
    bool CloseTopWindow();
    bool ButtonsVanished() const { return allButton && !allButton->activeSelf(); }
    bool IsRetryMode() const { return backButton && !backButton->activeSelf(); }
};

}  // namespace game
