#include "game/actors/actor_hub.h"

#include "engine/core/world.h"
#include "game/actors/ball.h"
#include "game/actors/pin_manager.h"
#include "game/core/event_manager.h"
#include "game/core/game_manager.h"
#include "game/core/pin_down_event_data.h"
#include "game/sound/sound_manager.h"

namespace game::hub {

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

engine::Vector3 TouchPosition(engine::World& w) { return GameManager::GetTouchPosition(w); }

bool RegisterBallSelecter(engine::World& w, engine::Behaviour* holder) {
    auto* s = w.Get<StageStandIn>();
    if (!s) return true;
    if (s->ballSelecter && s->ballSelecter != holder) return false;
    s->ballSelecter = holder;
    return true;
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

void PlaySE(engine::World& w, const std::string& name, float volume) {
    if (auto* s = w.Get<StageStandIn>()) s->sounds.push_back("play:" + name);
    if (SoundManager::IsAlive(w) || w.FindObjectOfType<SoundManager>(true))
        if (auto* sm = SoundManager::Instance(w)) sm->PlaySE(name, volume);
}

void StopSE(engine::World& w, const std::string& name) {
    if (auto* s = w.Get<StageStandIn>()) s->sounds.push_back("stop:" + name);
    if (SoundManager::IsAlive(w) || w.FindObjectOfType<SoundManager>(true))
        if (auto* sm = SoundManager::Instance(w)) sm->StopSE(name);
}

GameManager* Game(engine::World& w) {
    if (GameManager::IsAlive(w) || w.FindObjectOfType<GameManager>(true)) return GameManager::Instance(w);
    return nullptr;
}

bool PostEvent(engine::World& w, BaseEventData& event) {
    if (EventManager::IsAlive(w) || w.FindObjectOfType<EventManager>(true))
        if (auto* bus = EventManager::Instance(w)) return bus->TriggerEvent(event);
    if (auto* sink = w.Get<StageStandIn>(); sink && sink->post) {
        auto* down = dynamic_cast<PinDownEventData*>(&event);
        return sink->post(event.TypeName(), down ? down->Coin() : 0, down && down->IsGold());
    }
    return false;
}

bool PostNamedEvent(engine::World& w, const std::string& name) {
    EventTypeString event(name);
    return PostEvent(w, event);
}

}  // namespace game::hub
