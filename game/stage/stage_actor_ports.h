#pragma once
// What the stage controller needs of the actors, cameras and managers that register with it or that
// it calls. Each real class (player, ball, ball holder, spin pad, cameras, map, pin manager, shadows,
// tutorial) derives from its port, so the hub is typed without knowing the actors' insides, and tests
// can stand in small components for actors that are not there yet.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/core/game_types.h"

namespace game {

// The character's result animation value.
enum class AnimatorResultParam {
    Idle = 0,
    Strike = 1,
    Spare = 2,
    Gutter = 3,
    Wait = 4,
    Cleared = 5,
    Failed = 6
};
// Weight of a ball object; the ball holder's own weight type orders them differently.
enum class BallWeightType { Light = 0, Middle = 1, Heavy = 2 };
enum class BallSelecterWeightType { Middle = 0, Light = 1, Heavy = 2 };
// States of the player camera.
enum class PlayerCameraState { Wait = 0, Move = 1, ShotWait = 2 };

class BallSelecterPort;
class BallCameraPort;

class PlayerPort : public engine::Behaviour {
  public:
    virtual void SetBallSelecter(BallSelecterPort* holder) = 0;  // into the hand
    virtual void StartIdle() = 0;
    virtual void StartShot(engine::Vector3 power) = 0;
    virtual void StartShotWait() = 0;
    virtual void StartResult(AnimatorResultParam param) = 0;
    virtual void StartGameClear(AnimatorResultParam param) = 0;
    virtual AnimatorResultParam GetAnimatorResultParam() const = 0;
    virtual bool IsWait() const = 0;  // idle at the start point, ready for a throw
};

class BallPort : public engine::Behaviour {
  public:
    virtual void Wait() = 0;  // carried again
    virtual void Shot(engine::Vector3 force) = 0;
    virtual void PlayImpactSE() = 0;
    virtual void StopWaitShotEnd() = 0;
    virtual void AddFirstTorque(engine::Vector3 torque) = 0;
    virtual void AddSpinControllerTorque(engine::Vector3 torque) = 0;
    virtual BallType Type() const = 0;
    virtual BallWeightType Weight() const = 0;
};

class BallSelecterPort : public engine::Behaviour {
  public:
    virtual void ChangeBall(BallParamType slot) = 0;
    virtual int RepairBall(BallParamType slot, int money) = 0;  // returns the cost paid (0: nothing done)
    virtual int GetRepairCost(BallParamType slot) const = 0;
    virtual int GetLife(BallParamType slot) const = 0;
    virtual int GetMaxLife(BallParamType slot) const = 0;
    virtual float GetBlurSpinRateMin(BallParamType slot) const = 0;
    virtual float GetBlurSpinRate(BallParamType slot) const = 0;
    virtual BallParamType CurrentBallType() const = 0;
    virtual BallSelecterWeightType Weight() const = 0;
    virtual void SetBallCamera(BallCameraPort* camera) = 0;
};

class BallSpinControllerPort : public engine::Behaviour {
  public:
    virtual void StopBallModel() = 0;
    virtual void StopSpin() = 0;
};

// Base of every stage camera: switching a camera on or off is switching its object.
class CameraPort : public engine::Behaviour {
  public:
    virtual void SetActive(bool active) { gameObject().SetActive(active); }
};

class PlayerCameraPort : public CameraPort {
  public:
    virtual void SetLookTarget(engine::Transform* target) = 0;
    virtual void SetMoveTarget(engine::Transform* target) = 0;
    virtual int CameraType() const = 0;
    virtual void SetCameraType(int type) = 0;
    virtual int GetCangeCameraTypeMax() const = 0;
    virtual void UpdateImmediately() = 0;
    virtual void UpdateImmediatelyAll() = 0;
    virtual void SetLock(bool flag) = 0;
    virtual void SetNowState(PlayerCameraState state) = 0;
};

class BallCameraPort : public CameraPort {
  public:
    virtual void SetTarget(engine::Transform* target) = 0;
    virtual void SetMoveDirection(engine::Vector3 direction) = 0;
    virtual void InOB() = 0;
    virtual void OutOB() = 0;
};

class GameEndCameraPort : public CameraPort {
  public:
    virtual void SetTarget(engine::Transform* target) = 0;
};

class LookdownCameraPort : public CameraPort {
  public:
    virtual void ChangeTarget() = 0;
};

class MapPort : public engine::Behaviour {
  public:
    virtual int MapNo() const = 0;
    virtual float BallAutoCurveStartTime() const = 0;
    virtual float BallAutoCurveAddRandomTime() const = 0;
};

// The scene's pin sets (one per stage scene, found by type).
class PinManagerPort : public engine::Behaviour {
  public:
    virtual int MaxPin() const = 0;
    virtual void ResetPins() = 0;
    virtual void ArrangementPins() = 0;
    virtual void ChangeGoldPins() = 0;
    // Pins still standing by their reports that lie on the deck now.
    virtual int CountLyingPins() const = 0;
    // Reports each of those down (a pin that lies when its throw is scored is down); returns how many.
    virtual int DownLyingPins() = 0;
    // Some pin, standing or down, is still moving: a standing one may yet fall, a fallen one may
    // yet knock others over.
    virtual bool AnyPinTipping() const = 0;
};

class RoundShadowPort : public engine::Behaviour {
  public:
    virtual void SetParentBall(BallPort* ball) = 0;
};

class PlayerShadowPort : public engine::Behaviour {
  public:
    virtual void SetParentPlayer(PlayerPort* player) = 0;
};

// The tutorial sequencer, present only in the tutorial stage.
class TutorialPort : public engine::Behaviour {
  public:
    virtual void TouchToNext() = 0;
    // An explanation window that takes touches is up (nothing is being aimed under it).
    virtual bool HoldsScreen() const { return false; }
};

}  // namespace game
