#include "game/actors/actor_hub.h"

#include <algorithm>
#include <cctype>

#include "engine/core/world.h"
#include "game/actors/ball.h"
#include "game/actors/pin_manager.h"

namespace game::hub {

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
}  // namespace

bool IsResult(engine::World& w) {
    auto* s = w.Get<StageStandIn>();
    return s && s->isResult;
}

BallParamType CurrentBallType(engine::World& w) {
    auto* s = w.Get<StageStandIn>();
    return s ? s->currentBallType : BallParamType::Normal;
}

int GoldPinRandom(engine::World& w) {
    auto* s = w.Get<StageStandIn>();
    return s ? s->goldPinRandom : 0;
}

void RegisterPinZoomCamera(engine::World& w, engine::GameObject* camera) {
    if (auto* s = w.Get<StageStandIn>()) s->pinZoomCamera = camera;
}

void SetActivePinZoomCamera(engine::World& w, bool active) {
    if (auto* s = w.Get<StageStandIn>()) s->pinZoomCameraActive = active;
}

void AddBallTorque(engine::World& w, const engine::Vector3& torque) {
    if (auto* s = w.Get<StageStandIn>()) {
        s->ballTorque = torque;
        ++s->ballTorqueCalls;
    }
}

float BallBlurSpinRateMin(engine::World& w) {
    auto* s = w.Get<StageStandIn>();
    return s ? s->blurSpinRateMin : 1.0f;
}

float BallBlurSpinRate(engine::World& w) {
    auto* s = w.Get<StageStandIn>();
    return s ? s->blurSpinRate : 0.3f;
}

void RegisterBallSpinController(engine::World&, engine::Behaviour* pad) {
    // The stage keeps the pad off until the ball is thrown.
    pad->gameObject().SetActive(false);
}

engine::Vector3 TouchPosition(engine::World& w) {
    auto& in = w.input();
    engine::Vector2 p = in.touchCount() > 0 ? in.GetTouch(0).position : in.mousePosition();
    return {p.x, p.y, 0};
}

bool RegisterBall(engine::World& w, engine::Behaviour* ball) {
    auto* s = w.Get<StageStandIn>();
    if (!s || s->ball == ball) return false;
    s->ball = ball;
    return true;
}

void ChangeRegisterBall(engine::World& w, engine::Behaviour* ball) {
    if (auto* s = w.Get<StageStandIn>()) s->ball = ball;
}

float MapBallAutoCurveStartTime(engine::World& w) {
    auto* s = w.Get<StageStandIn>();
    return s ? s->autoCurveStartTime : 1.0f;
}

float MapBallAutoCurveAddRandomTime(engine::World& w) {
    auto* s = w.Get<StageStandIn>();
    return s ? s->autoCurveAddRandomTime : 0.5f;
}

float CurrentCameraYaw(engine::World& w) {
    auto* s = w.Get<StageStandIn>();
    return s ? s->cameraYaw : 0.0f;
}

bool GetIsPlayerCameraActive(engine::World& w) {
    auto* s = w.Get<StageStandIn>();
    return s && s->playerCameraActive;
}

void SetBallCameraMoveDirection(engine::World& w, const engine::Vector3& direction) {
    if (auto* s = w.Get<StageStandIn>()) s->ballCameraDirection = direction;
}

void BallInOB(engine::World& w) {
    if (auto* s = w.Get<StageStandIn>()) ++s->ballInOBCalls;
}

void SetActiveBallSpinController(engine::World& w, bool active) {
    if (auto* s = w.Get<StageStandIn>()) s->spinControllerActive = active;
}

void ScoreResult(engine::World& w) {
    if (auto* s = w.Get<StageStandIn>()) {
        ++s->scoreResultCalls;
        s->isResult = true;
    }
}

BallWeightType CurrentBallWeight(engine::World& w) {
    auto* s = w.Get<StageStandIn>();
    if (s && s->ball)
        if (auto* b = dynamic_cast<Ball*>(s->ball)) return b->Weight();
    return BallWeightType::Middle;
}

bool SerchMovePins(engine::World& w) {
    PinManager* pm = PinManager::Find(w);
    return pm && pm->SerchMovePins(false);
}

void PlaySE(engine::World& w, const std::string& name, float) {
    if (auto* s = w.Get<StageStandIn>()) s->sounds.push_back("play:" + name);
}

void StopSE(engine::World& w, const std::string& name) {
    if (auto* s = w.Get<StageStandIn>()) s->sounds.push_back("stop:" + name);
}

bool PostNamedEvent(engine::World& w, const std::string& name) {
    if (auto* sink = w.Get<StageStandIn>(); sink && sink->post) return sink->post(Lower(name), 0, false);
    return false;
}

bool PostPinDown(engine::World& w, int coin, bool isGold) {
    if (auto* sink = w.Get<StageStandIn>(); sink && sink->post) return sink->post("pindown", coin, isGold);
    return false;
}

}  // namespace game::hub
