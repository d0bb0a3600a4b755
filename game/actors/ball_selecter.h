#pragma once
// BallSelecter: the ball holder in the character's hand. One ball per slot (Normal, Power, Aim),
// all of the scene's one kind; shows the chosen slot's ball and model, gives the throw input its
// ball's values and keeps the slots' wear.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/actors/actor_types.h"

namespace game {

class Ball;
class BallParam;

class BallSelecter final : public BallSelecterPort {
  public:
    static constexpr const char* kTexturePath = "Texture/Ball/ball_";

    std::string ballMaterial;  // shared material of the balls; its texture shows the slot
    BallSelecterWeightType weightType = BallSelecterWeightType::Middle;
    std::vector<engine::Ref<Ball>> balls;                        // by slot
    std::vector<engine::Ref<engine::GameObject>> ballAppearanc;  // by slot
    float sleepVelocity = 1e-8f;
    float sleepAngularVelocity = 1e-8f;

    void Awake() override;
    void Start() override;

    void ChangeBall(BallParamType type) override;
    void UseCurrentBall();
    int RepairBall(BallParamType type, int haveMoney) override;
    int GetRepairCost(BallParamType type) const override;
    int GetLife(BallParamType type) const override;
    int GetMaxLife(BallParamType type) const override;
    float GetPowerRate(BallParamType type) const;
    float GetBlurRate(BallParamType type) const;
    float GetBlurSpinRateMin(BallParamType type) const override;
    float GetBlurSpinRate(BallParamType type) const override;
    // Gives the ball camera to the current slot's ball.
    void SetBallCamera(BallCameraPort* camera) override;

    BallSelecterWeightType Weight() const override { return weightType; }
    Ball* CurrentBall() const;
    BallParamType CurrentBallType() const override { return mSelectType; }
    // The slot's texture: "Texture/Ball/ball_000" (Normal), "_001" (Power), "_002" (Aim).
    static std::string TextureFor(BallParamType type);

    static void Reflect(engine::TypeInfo<BallSelecter>& t);

  private:
    void ShowSlotTexture(BallParamType type);
    Ball* BallOf(BallParamType type) const;
    BallParam* ParamOf(BallParamType type) const;
    void ChangeBallByIndex(int type) { ChangeBall(BallParamType(type)); }
    BallParamType mSelectType = BallParamType::Normal;
    std::vector<engine::Ref<BallParam>> ballParamSet;
};

}  // namespace game
ENGINE_ENUM_NAMES(game::BallSelecterWeightType, "Middle", "Light", "Heavy");
