#pragma once
// AttentionObject: the pointer or arrow that invites a touch. It hops (moves and grows), shakes,
// blinks or stays put, one cycle of loopTime seconds after another, and can be stopped (hidden)
// and started again.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

enum class ATTENTION_TYPE { HOP_UP = 0, ON_AND_OFF = 1, SHAKE = 2, DETACH = 3 };
// What happens when one cycle ends.
enum class AttentionLoopType { None = 0, Loop = 1, PingPong = 2 };

class AttentionObject final : public engine::Behaviour {
  public:
    // Designer fields.
    ATTENTION_TYPE attentionType = ATTENTION_TYPE::HOP_UP;
    AttentionLoopType loopType = AttentionLoopType::None;
    float loopTime = 2;
    engine::Vector3 AddHopUpMove{40, -40, 0};  // per second
    engine::Vector3 AddHopUpScale{0.5f, 0.5f, 1};
    engine::Vector3 AddShakeMove{40, 0, 0};
    float moveRate = 1, scaleRate = 1, allRate = 1;

    void Awake() override;
    void Update() override;

    void Reset();
    void Stop();
    void ReStart();
    bool StopFlg() const { return stopFlg; }
    int SignFlg() const { return signFlg; }
    bool SwitchFlg() const { return switchFlg; }

    static void Reflect(engine::TypeInfo<AttentionObject>& t);

  private:
    void SetShown(bool shown);
    engine::Vector3 startPosition{0, 0, 0};
    engine::Vector3 startScale{1, 1, 1};
    float timeCount = 0;
    int signFlg = 1;
    bool switchFlg = true;
    bool stopFlg = false;
};

}  // namespace game

ENGINE_ENUM_NAMES(game::ATTENTION_TYPE, "HOP_UP", "ON_AND_OFF", "SHAKE", "DETACH");
ENGINE_ENUM_NAMES(game::AttentionLoopType, "None", "Loop", "PingPong");
