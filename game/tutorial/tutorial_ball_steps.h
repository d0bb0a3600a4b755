#pragma once
// The lessons shown on the ball itself: the spin (a flick on the spin pad, the held ball spinning
// in front of the ball camera while the pad's model turns, arrows inviting the flick one way then
// the other) and the pin overview's ball view. The ball is taken out of the hand for the lesson
// and put back in End.
#include "engine/core/ref.h"
#include "game/tutorial/tutorial_step.h"

namespace game {

class AttentionObject;
class Ball;
class BallSelecter;
class BallSpinController;

// What the two ball lessons share: the ball taken out of the hand and given back.
class TutorialBallStep : public TutorialStep {
  public:
    engine::Ref<BallSelecter> ball;
    engine::Ref<engine::Transform> ballPoint;
    Ball* EquipBall() const { return equipBall.get(); }
    static void Reflect(engine::TypeInfo<TutorialBallStep>& t);

  protected:
    void DetachBall();
    void ReattachBall();

    engine::Ref<Ball> equipBall;
    engine::Ref<engine::Transform> ballParent;
};

// Flick (with the switch to the ball camera) and Flick2 (the camera stays).
class TutorialThrowFlick : public TutorialBallStep {
  public:
    float spinSpeed = 3;
    float appearanceTorqueRate = 0.008f;
    float appearanceTorqueSpeed = 10;
    engine::Ref<BallSpinController> ballSpinController;
    engine::Ref<AttentionObject> rightArrow;
    engine::Ref<AttentionObject> leftArrow;

    void End() override;
    float AppearanceTorque() const { return appearanceTorque; }
    static void Reflect(engine::TypeInfo<TutorialThrowFlick>& t);

  protected:
    void SetUp() override;
    void Step(bool first) override;
    int SegmentsNeeded() const override { return 6; }
    virtual bool ChangesCamera() const { return true; }

    float appearanceTorque = 0;
};

class TutorialThrowFlick2 final : public TutorialThrowFlick {
  public:
    static void Reflect(engine::TypeInfo<TutorialThrowFlick2>& t) { t.Inherit<TutorialThrowFlick>(); }

  protected:
    bool ChangesCamera() const override { return false; }
};

class TutorialPin : public TutorialBallStep {
  public:
    void End() override;
    static void Reflect(engine::TypeInfo<TutorialPin>& t) { t.Inherit<TutorialBallStep>(); }

  protected:
    void Step(bool first) override;
    virtual bool ChangesCamera() const { return true; }
};

class TutorialPin2 final : public TutorialPin {
  public:
    static void Reflect(engine::TypeInfo<TutorialPin2>& t) { t.Inherit<TutorialPin>(); }

  protected:
    bool ChangesCamera() const override { return false; }
};

}  // namespace game
