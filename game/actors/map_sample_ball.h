#pragma once
// MapSampleBall: the ball of the sample course, so the course can be played end to end before
// the stage's real ball (with its spin, quirks and effects) is placed in it. It rides in the
// character's hand, takes the throw as an impulse and ends the throw once it rests or drops away.
#include "engine/core/game_object.h"
#include "game/stage/stage_actor_ports.h"

namespace game {

class MapSampleBall final : public BallPort {
  public:
    float powerRate = 15;     // impulse per full pull (read by the player)
    float blurRate = 3;       // degrees of scatter (read by the player)
    float restSpeed = 0.15f;  // m/s: slower than this for restTime ends the throw
    float restTime = 1.0f;
    float lostHeight = -2.0f;  // below this (fallen into the sea) the throw ends

    static void Reflect(engine::TypeInfo<MapSampleBall>& t);
    void Start() override;
    void FixedUpdate() override;

    void Wait() override;
    void Shot(engine::Vector3 force) override;
    void PlayImpactSE() override {}
    void StopWaitShotEnd() override { mIsShoted = false; }
    void AddFirstTorque(engine::Vector3 torque) override;
    void AddSpinControllerTorque(engine::Vector3) override {}
    game::BallType Type() const override { return game::BallType::Soccer; }
    BallWeightType Weight() const override { return BallWeightType::Middle; }
    void PlayEffect(int type);

  private:
    bool mIsShoted = false;
    float mRest = 0;
};

}  // namespace game
