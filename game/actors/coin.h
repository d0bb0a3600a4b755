#pragma once
// Coin: a turning coin on the course. GetCoin (bound by name in the scene) pays it once.
#include "engine/core/component.h"
#include "engine/tween/ease.h"

namespace game {

class Coin final : public engine::Behaviour {
  public:
    int coinNum = 1;
    float rotateAngle = 360;  // degrees about y per pass
    float rotateTime = 1;     // seconds per pass
    engine::LoopType loopType = engine::LoopType::Loop;
    engine::EaseType easeType = engine::EaseType::Linear;

    static void Reflect(engine::TypeInfo<Coin>& t);
    void Start() override;
    void GetCoin();
    bool IsGeted() const { return mIsGeted; }

  private:
    bool mIsGeted = false;
};

}  // namespace game
