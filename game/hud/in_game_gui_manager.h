#pragma once
// InGameGUIManager: the stage HUD's one manager. It switches the HUD's panels and forwards what the
// stage controller wants shown to the widgets on them. Every panel and widget is scene data; one the
// scene leaves unset is skipped.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/singleton_behaviour.h"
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
    engine::Ref<SpriteNamePort> equipBallInfoButton;
    engine::Ref<NumberCounterPort> equipBallLife;
    engine::Ref<NumberCounterPort> limitNumbers;
    engine::Ref<NumberCounterPort> playerCoinNumbers;
    engine::Ref<engine::GameObject> shotArea;
    engine::Ref<engine::GameObject> repairPleaseWindow;
    engine::Ref<ClearInfoDataPort> cleaarInfo;
    engine::Ref<engine::GameObject> retryOKButton;
    engine::Ref<engine::GameObject> retireOKButton;

    static void Reflect(engine::TypeInfo<InGameGUIManager>& t);

    void Start() override;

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

  private:
    template <class T>
    T* On(const engine::Ref<engine::GameObject>& panel) const {
        return panel ? panel->GetComponent<T>() : nullptr;
    }
    int FrameBox(int scoreNo) const;
    void MoveCoinInfo(engine::GameObject* anchor);
    void RefreshCoins();
    void SetPause(bool paused);
};

}  // namespace game
