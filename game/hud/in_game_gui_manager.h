#pragma once
// InGameGUIManager: the stage HUD's one manager. It switches the HUD's panels and forwards what the
// stage controller wants shown to the widgets on them. Every panel and widget is scene data; one the
// scene leaves unset is skipped (a field the start-up needs logs one error line naming it).
//
// Desktop habits: Escape opens the pause menu while aiming and otherwise closes whatever window or
// menu is on top; P pauses too; losing the window's focus pauses (the game manager saves then).
//
// The split: in_game_gui_manager.cpp (panels, counters, sheet), in_game_gui_desktop.cpp (keys and
// focus), hud_summary.cpp (what the screen shows, for the run summary).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/gui/button.h"
#include "engine/gui/sprite.h"
#include "game/core/singleton_behaviour.h"
#include "game/hud/hud_shown.h"
#include "game/hud/hud_widget_ports.h"
#include "game/stage/stage_actor_ports.h"
#include "game/stage/stage_types.h"

namespace game {

class InGameGUIManager : public SingletonBehaviour<InGameGUIManager> {
  public:
    engine::Ref<engine::GameObject> idleGUI;
    engine::Ref<engine::GameObject> throwButton;
    engine::Ref<engine::GameObject> mainGUI;
    engine::Ref<engine::GameObject> pinZoomGUI;
    engine::Ref<engine::GameObject> ballSelectGUI;
    engine::Ref<engine::GameObject> pauseGUI;
    engine::Ref<engine::GameObject> resultGUI;
    engine::Ref<engine::GameObject> limitGUI;
    engine::Ref<engine::GameObject> frameGUI;
    engine::Ref<engine::GameObject> productGUI;
    engine::Ref<engine::GameObject> chaseBallGUI;
    engine::Ref<engine::GameObject> gameStartGUI;
    engine::Ref<engine::GameObject> subInfoGUI;
    engine::Ref<BallSelectMenuPort> ballSelectMenu;
    engine::Ref<engine::GameObject> CoinInfo;
    engine::Ref<engine::Sprite> equipBallInfoButton;
    engine::Ref<NumberCounterPort> equipBallLife;
    engine::Ref<NumberCounterPort> limitNumbers;
    engine::Ref<NumberCounterPort> playerCoinNumbers;
    engine::Ref<engine::GameObject> shotArea;
    engine::Ref<engine::GameObject> repairPleaseWindow;
    engine::Ref<ClearInfoDataPort> cleaarInfo;
    engine::Ref<engine::Button> retryOKButton;
    engine::Ref<engine::Button> retireOKButton;
    // Start play (the ready/go sequence, or the main panel without one) when the scene's fade-in
    // ends. A scene with a course fly-over leaves this off: the fly-over's end starts play.
    bool startOnFadeIn = false;

    static void Reflect(engine::TypeInfo<InGameGUIManager>& t);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;

    engine::GameObject* ShotArea() const { return shotArea.get(); }

    void ChangeGUI(engine::GameObject* panel);
    void ShowMainGUI();
    void CloseMainGUI();
    void DispSubInfo();
    void ShowBallSelectMenu();
    void CloseBallSelectMenu();
    void ShowResultMeun();
    void CloseResultMeun();
    void ShowProductMeun();
    void CloseProductMeun();
    void ShowPauseMenu();
    void ClosePauseMenu();
    void ShowReTryMenu();
    void VanishiPauseMenu();
    void ShowReTryCoinShortMenu();
    void ShowPinZoom();
    void ClosePinZoom();
    void ChangeLookdownCameraTarget();
    void ShowChaseBallGUI();
    void ShowChaseBallResultGUI(ResultType type);
    void OpenRepairPleaseWindow();
    void CloseRepairPleaseWindow();
    void GameStartReady();
    void SetEquipBallLife();
    void SetCoinInfoPos(engine::Vector3 position);
    void MoveFrameCenter(int from, int here, float centerPos);
    void InitGUIOnce();
    void SetDownPinsScore(int scoreNum, int scoreNo, int shotNo, ResultType resultFlg);
    void SetNowScore(int scoreNum, int scoreNo);
    void SetBGAtNowScore();
    void SetNowCrearScore(int n);
    void SetCrearScore(int n);
    void SetLimitCount(int n);
    void SetLimitNumbers(NumberCounterPort* counter) { limitNumbers = counter; }
    void UpdateBallInfo(BallParamType slot);

    // The panel of the seven that is shown (null: none); whether the player is aiming (main panel
    // up, no menu over it).
    engine::GameObject* ShownPanel() const;
    bool IsAiming() const;
    // The back key / Escape: closes the top window or menu, or opens the pause menu while aiming.
    void BackKey();

  private:
    template <class T>
    T* On(const engine::Ref<engine::GameObject>& panel) const {
        return panel ? panel->GetComponent<T>() : nullptr;
    }
    int FrameBox(int scoreNo) const;
    void MoveCoinInfo(engine::GameObject* anchor);
    void RefreshCoins();
    void SetPause(bool paused);
    void WarnUnset(const char* field, bool set);
    void PublishSummary();
    void ReadShown(HudShown& shown) const;
    void CoinInfoHome();
    void StartPlayAfterFadeIn();
    bool mHeldByFocus = false;
    bool mPauseWhenAiming = false;  // the gamepad was unplugged: pause at the first chance
    int mBackHandler = 0;
    void TakeBackKey();
    bool mPlayStarted = false;
    HudShown mShown, mPublished;  // read this frame; last put in the summary
    bool mHavePublished = false;
    engine::Ref<engine::Transform> mCoinHome;  // where the coin display sits while no menu is open
    engine::Vector3 mCoinHomePosition{0, 0, 0};  // time held while the window was away, outside any menu
};

}  // namespace game
