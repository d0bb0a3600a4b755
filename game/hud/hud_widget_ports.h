#pragma once
// What the in-game HUD manager forwards to on its panels. The widgets themselves (NumberCounter,
// FrameGUI, ClearInfoData, LimitGUI, PauseMenu, ChaseBallGUI, BallSelectMenu, GameStartGUI) derive
// from these ports, so the stage controller's tests can record the calls with stand-ins; the
// manager skips any the scene leaves unset.
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/stage/stage_types.h"

namespace game {

class NumberCounterPort : public engine::Behaviour {
  public:
    virtual void SetNum(int num) = 0;
    virtual void SetInfinity() = 0;
    virtual void SetSpecial(const std::string& /*spriteName*/) {}
    // Shows or hides the counter (a real counter keeps its leading zeros hidden).
    virtual void SetActive(bool active);
};

inline void NumberCounterPort::SetActive(bool active) {
    gameObject().SetActive(active);
}

class ClearInfoDataPort : public engine::Behaviour {
  public:
    virtual void SetNowClearScore(int num) = 0;
    virtual void SetClearScore(int num) = 0;
};

// The frame sheet; boxes are 0..9, the stage's frames use the last FrameLimit of them.
class FrameGUIPort : public engine::Behaviour {
  public:
    virtual void SetDownPins(int scoreNum, int box, int shotNo, ResultType resultFlg) = 0;
    virtual void SetNowScore(int scoreNum, int box) = 0;
    virtual void SetBGAtNowScore() = 0;
    virtual void MoveCenter(int from, int here, float centerPos) = 0;
    virtual ClearInfoDataPort* CleaarInfo() = 0;
};

class LimitGUIPort : public engine::Behaviour {
  public:
    virtual ClearInfoDataPort* CleaarInfo() = 0;
};

class PauseMenuPort : public engine::Behaviour {
  public:
    virtual void SetPauseMode() = 0;
    virtual void SetReTryMode() = 0;
    virtual void VanishButton() = 0;
    virtual void CloseRetryWindow() = 0;
    virtual void OpenRetryCoinShortWindow() = 0;
    virtual engine::GameObject* GetCoinPos() = 0;
};

class ChaseBallGUIPort : public engine::Behaviour {
  public:
    virtual void SetInit() = 0;
    virtual void SetResult(ResultType type) = 0;
};

class BallSelectMenuPort : public engine::Behaviour {
  public:
    virtual void Open() = 0;
    virtual engine::GameObject* GetCoinPos() = 0;
};

class GameStartGUIPort : public engine::Behaviour {
  public:
    virtual void ReadyStart() = 0;
};

}  // namespace game
