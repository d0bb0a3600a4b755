#pragma once
// What the bowling actors ask of the stage controller and the event bus, in one place. Each call
// is safe without a stage controller or an event bus (a headless scene holding only actors): it
// answers the value a stage opened on its own would have.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/service.h"

#include "engine/core/math.h"
#include "game/actors/actor_types.h"

namespace game {
class BaseEventData;
class GameManager;
class StageFlowBase;
}  // namespace game

namespace engine {
class World;
class GameObject;
class Behaviour;
}  // namespace engine

namespace game::hub {

// The scene's stage controller, when it has one (never logs a miss).
StageFlowBase* Stage(engine::World& w);

// Stands in for the stage controller and the event bus in a world that has neither (headless
// tools, actor tests): the stage values it answers and where posted events go. Event names come
// lower-cased; `coin` and `isGold` are set for "pindown" only.
struct StageStandIn : engine::Service {
    bool isResult = false;
    BallParamType currentBallType = BallParamType::Normal;
    int goldPinRandom = 0;
    engine::GameObject* pinZoomCamera = nullptr;
    bool pinZoomCameraActive = false;
    engine::Vector3 ballTorque{0, 0, 0};  // the last spin sent to the ball
    int ballTorqueCalls = 0;
    float blurSpinRateMin = 1.0f, blurSpinRate = 0.3f;
    float autoCurveStartTime = 1.0f, autoCurveAddRandomTime = 0.5f;
    float cameraYaw = 0;
    bool playerCameraActive = false;
    bool spinControllerActive = false;
    engine::Vector3 ballCameraDirection{0, 0, 0};
    BallPort* ball = nullptr;
    BallSelecterPort* ballSelecter = nullptr;
    int scoreResultCalls = 0;
    int ballInOBCalls = 0;
    std::vector<std::string> sounds;  // "play:Name" and "stop:Name", in order
    std::function<bool(const std::string& name, int coin, bool isGold)> post;
};

bool IsResult(engine::World& w);
BallParamType CurrentBallType(engine::World& w);
int GoldPinRandom(engine::World& w);
void RegisterPinZoomCamera(engine::World& w, engine::GameObject* camera);
void SetActivePinZoomCamera(engine::World& w, bool active);

// The ball relays of the stage controller.
void AddBallTorque(engine::World& w, const engine::Vector3& torque);
float BallBlurSpinRateMin(engine::World& w);
float BallBlurSpinRate(engine::World& w);
void RegisterBallSpinController(engine::World& w, BallSpinControllerPort* pad);
// The current touch (first finger, else the mouse), in screen pixels, z = 0.
engine::Vector3 TouchPosition(engine::World& w);

// The ball holder's side: false when a holder is registered already.
bool RegisterBallSelecter(engine::World& w, BallSelecterPort* holder);

// The ball's side of the stage controller.
bool RegisterBall(engine::World& w, BallPort* ball);
void ChangeRegisterBall(engine::World& w, BallPort* ball);
void SetBallShadowParent(engine::World& w, BallPort* ball);
float MapBallAutoCurveStartTime(engine::World& w);
float MapBallAutoCurveAddRandomTime(engine::World& w);
float CurrentCameraYaw(engine::World& w);  // degrees about world up
bool GetIsPlayerCameraActive(engine::World& w);
void SetBallCameraMoveDirection(engine::World& w, BallCameraPort* camera, const engine::Vector3& direction);
void BallInOB(engine::World& w);
void SetActiveBallSpinController(engine::World& w, bool active);
void ScoreResult(engine::World& w);
BallWeightType CurrentBallWeight(engine::World& w);
// True when some standing pin of the scene is not at rest (false without pins).
bool SerchMovePins(engine::World& w);
void PlaySE(engine::World& w, const std::string& name, float volume = 1.0f);
void StopSE(engine::World& w, const std::string& name);

// Posts on the event bus (names compare without case); false when nobody listens.
bool PostEvent(engine::World& w, BaseEventData& event);
bool PostNamedEvent(engine::World& w, const std::string& name);

// The game manager when the world has one (never logs a miss).
GameManager* Game(engine::World& w);

}  // namespace game::hub
