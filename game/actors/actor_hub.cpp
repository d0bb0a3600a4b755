#include "game/actors/actor_hub.h"

#include <map>
#include <typeindex>

#include "engine/core/world.h"
#include "game/actors/pin_manager.h"
#include "game/core/event_manager.h"
#include "game/core/game_manager.h"
#include "game/core/pin_down_event_data.h"
#include "game/sound/sound_manager.h"
#include "game/stage/stage_flow_base.h"

namespace game::hub {

namespace {
// The managers the actors ask every frame, looked up once per frame: a scene without one would
// otherwise be searched object by object on every call of every pin.
struct ManagerCache final : engine::Service {
    struct Slot {
        int64_t frame = -1;
        engine::Ref<engine::Behaviour> found;
    };
    // Keyed by manager type, so each type that Quiet is used with has its own slot and frame
    // stamp.
    std::map<std::type_index, Slot> slots;
};

// A singleton of the scene, without the error line a plain Instance() logs when there is none.
template <class T>
T* Quiet(engine::World& w) {
    // A live singleton skips the cache altogether; the search below serves only types without one.
    if (T::IsAlive(w)) return T::Instance(w);
    auto* cache = w.Get<ManagerCache>();
    if (!cache) cache = &w.Add(std::make_unique<ManagerCache>());
    auto& slot = cache->slots[std::type_index(typeid(T))];
    // A failed search is remembered too, so a scene lacking the manager is searched once per frame
    // for that type, however many pins ask.
    if (slot.frame != w.time().frameCount) {
        slot.frame = w.time().frameCount;
        slot.found = engine::Ref<engine::Behaviour>(w.FindObjectOfType<T>(true));
    }
    // The slot holds only the base type and serves as a presence check; the typed pointer comes
    // from Instance.
    return slot.found ? T::Instance(w) : nullptr;
}
StageStandIn* Standin(engine::World& w) {
    return w.Get<StageStandIn>();
}
}  // namespace

StageFlowBase* Stage(engine::World& w) {
    return Quiet<StageFlowBase>(w);
}
GameManager* Game(engine::World& w) {
    return Quiet<GameManager>(w);
}

bool IsResult(engine::World& w) {
    if (auto* st = Stage(w)) return st->IsResult();
    auto* s = Standin(w);
    return s && s->isResult;
}

BallParamType CurrentBallType(engine::World& w) {
    if (auto* st = Stage(w)) return st->GetCurrentBallType();
    auto* s = Standin(w);
    return s ? s->currentBallType : BallParamType::Normal;
}

int GoldPinRandom(engine::World& w) {
    if (auto* st = Stage(w)) return st->GoldPinRandom();
    auto* s = Standin(w);
    return s ? s->goldPinRandom : 0;
}

void RegisterPinZoomCamera(engine::World& w, engine::GameObject* camera) {
    if (auto* st = Stage(w)) {
        if (auto* cam = camera ? camera->GetComponent<CameraPort>() : nullptr) st->RegisterPinZoomCamera(cam);
        return;
    }
    if (auto* s = Standin(w)) s->pinZoomCamera = camera;
}

void SetActivePinZoomCamera(engine::World& w, bool active) {
    if (auto* st = Stage(w)) return st->SetActivePinZoomCamera(active);
    if (auto* s = Standin(w)) s->pinZoomCameraActive = active;
}

void AddBallTorque(engine::World& w, const engine::Vector3& torque) {
    if (auto* st = Stage(w)) return st->AddBallTorque(torque);
    if (auto* s = Standin(w)) {
        s->ballTorque = torque;
        ++s->ballTorqueCalls;
    }
}

float BallBlurSpinRateMin(engine::World& w) {
    // The stage's limits depend on the ball type, so the current one is looked up for the query.
    if (auto* st = Stage(w)) return st->GetBallBlurSpinRateMin(st->GetCurrentBallType());
    auto* s = Standin(w);
    return s ? s->blurSpinRateMin : 1.0f;
}

float BallBlurSpinRate(engine::World& w) {
    if (auto* st = Stage(w)) return st->GetBallBlurSpinRate(st->GetCurrentBallType());
    auto* s = Standin(w);
    return s ? s->blurSpinRate : 0.3f;
}

void RegisterBallSpinController(engine::World& w, BallSpinControllerPort* pad) {
    if (auto* st = Stage(w)) return st->RegisterBallSpinController(pad);
    // The stage keeps the pad off until the ball is thrown.
    pad->gameObject().SetActive(false);
}

engine::Vector3 TouchPosition(engine::World& w) {
    return GameManager::GetTouchPosition(w);
}

bool RegisterBallSelecter(engine::World& w, BallSelecterPort* holder) {
    if (auto* st = Stage(w)) return st->RegisterBallSelecter(holder);
    auto* s = Standin(w);
    if (!s) return true;
    if (s->ballSelecter && s->ballSelecter != holder) return false;
    s->ballSelecter = holder;
    holder->ChangeBall(BallParamType::Normal);
    return true;
}

bool RegisterBall(engine::World& w, BallPort* ball) {
    if (auto* st = Stage(w)) return st->RegisterBall(ball);
    auto* s = Standin(w);
    if (!s || s->ball == ball) return false;
    s->ball = ball;
    return true;
}

// Replaces the ball unconditionally and reports nothing, unlike RegisterBall.
void ChangeRegisterBall(engine::World& w, BallPort* ball) {
    if (auto* st = Stage(w)) {
        st->ChangeRegisterBall(ball);
        return;
    }
    if (auto* s = Standin(w)) s->ball = ball;
}

void SetBallShadowParent(engine::World& w, BallPort* ball) {
    if (auto* st = Stage(w)) st->SetBallShadowParent(ball);
}

float MapBallAutoCurveStartTime(engine::World& w) {
    if (auto* st = Stage(w)) return st->MapBallAutoCurveStartTime();
    auto* s = Standin(w);
    return s ? s->autoCurveStartTime : 1.0f;
}

float MapBallAutoCurveAddRandomTime(engine::World& w) {
    if (auto* st = Stage(w)) return st->MapBallAutoCurveAddRandomTime();
    auto* s = Standin(w);
    return s ? s->autoCurveAddRandomTime : 0.5f;
}

// The y Euler angle in degrees; a stage without a current camera gives 0.
float CurrentCameraYaw(engine::World& w) {
    if (auto* st = Stage(w)) {
        CameraPort* cam = st->CurrentCamera();
        return cam ? cam->transform().eulerAngles().y : 0.0f;
    }
    auto* s = Standin(w);
    return s ? s->cameraYaw : 0.0f;
}

bool GetIsPlayerCameraActive(engine::World& w) {
    if (auto* st = Stage(w)) return st->GetIsPlayerCameraActive();
    auto* s = Standin(w);
    return s && s->playerCameraActive;
}

void SetBallCameraMoveDirection(engine::World& w, BallCameraPort* camera, const engine::Vector3& direction) {
    if (camera) camera->SetMoveDirection(direction);
    if (auto* s = Standin(w)) s->ballCameraDirection = direction;
}

void BallInOB(engine::World& w) {
    if (auto* st = Stage(w)) return st->BallInOB();
    if (auto* s = Standin(w)) ++s->ballInOBCalls;
}

void SetActiveBallSpinController(engine::World& w, bool active) {
    if (auto* st = Stage(w)) return st->SetActiveBallSpinController(active);
    if (auto* s = Standin(w)) s->spinControllerActive = active;
}

void ScoreResult(engine::World& w) {
    if (auto* st = Stage(w)) return st->ScoreResult();
    if (auto* s = Standin(w)) {
        ++s->scoreResultCalls;
        s->isResult = true;
    }
}

BallWeightType CurrentBallWeight(engine::World& w) {
    if (auto* st = Stage(w)) return st->BallWeight();
    auto* s = Standin(w);
    return s && s->ball ? s->ball->Weight() : BallWeightType::Middle;
}

bool SerchMovePins(engine::World& w) {
    PinManager* pm = PinManager::Find(w);
    return pm && pm->SerchMovePins(false);
}

void PlaySE(engine::World& w, const std::string& name, float volume) {
    if (auto* s = Standin(w)) s->sounds.push_back("play:" + name);
    if (auto* sm = Quiet<SoundManager>(w)) sm->PlaySE(name, volume);
}

void StopSE(engine::World& w, const std::string& name) {
    if (auto* s = Standin(w)) s->sounds.push_back("stop:" + name);
    if (auto* sm = Quiet<SoundManager>(w)) sm->StopSE(name);
}

bool PostEvent(engine::World& w, BaseEventData& event) {
    if (auto* bus = Quiet<EventManager>(w)) return bus->TriggerEvent(event);
    if (auto* s = Standin(w); s && s->post) {
        // Only pin-down events carry a coin value and a gold flag; other types pass 0 and false.
        auto* down = dynamic_cast<PinDownEventData*>(&event);
        return s->post(event.TypeName(), down ? down->Coin() : 0, down && down->IsGold());
    }
    return false;
}

bool PostNamedEvent(engine::World& w, const std::string& name) {
    // The event lives on this stack frame, so receivers must not keep a reference to it after the
    // call.
    EventTypeString event(name);
    return PostEvent(w, event);
}

}  // namespace game::hub
