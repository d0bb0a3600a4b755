#include "game/actors/actor_hub.h"

#include <algorithm>
#include <cctype>

#include "engine/core/world.h"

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

bool PostNamedEvent(engine::World& w, const std::string& name) {
    if (auto* sink = w.Get<StageStandIn>(); sink && sink->post) return sink->post(Lower(name), 0, false);
    return false;
}

bool PostPinDown(engine::World& w, int coin, bool isGold) {
    if (auto* sink = w.Get<StageStandIn>(); sink && sink->post) return sink->post("pindown", coin, isGold);
    return false;
}

}  // namespace game::hub
