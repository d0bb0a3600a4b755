#pragma once
// The aiming lessons, each shown with the character's aim guide: the direction (the character
// turns with the cursor), the power (the guide grows as the cursor pulls down) and the throw (the
// animation plays out, then the pose is set up again).
#include "engine/core/ref.h"
#include "game/tutorial/tutorial_step.h"

namespace engine {
class Animator;
}

namespace game {

class AttentionObject;

class TutorialThrowDirect final : public TutorialStep {
  public:
    float shotPar = 0.5f;
    void End() override;
    // The character's yaw for segment `no` at factor t, with an aiming arc of shotAngle.
    static float TurnAngle(int no, float t, float shotAngle);
    static void Reflect(engine::TypeInfo<TutorialThrowDirect>& t);

  protected:
    void Step(bool first) override;
    int SegmentsNeeded() const override { return 3; }

  private:
    engine::Ref<engine::GameObject> shotGuide;
};

class TutorialThrowPower final : public TutorialStep {
  public:
    void End() override;
    float ShownPower() const { return mShownPower; }
    static void Reflect(engine::TypeInfo<TutorialThrowPower>& t) { t.Inherit<TutorialStep>(); }

  protected:
    void Step(bool first) override;
    int SegmentsNeeded() const override { return 2; }

  private:
    engine::Ref<engine::GameObject> shotGuide;
    float mShownPower = 0;  // what the guide shows now; 0 while hidden
};

class TutorialThrowShot final : public TutorialStep {
  public:
    float shotPar = 1;
    engine::Ref<engine::GameObject> shotArea;
    engine::Ref<AttentionObject> attentionObject;
    void End() override;
    static void Reflect(engine::TypeInfo<TutorialThrowShot>& t);

  protected:
    void Step(bool first) override;
    // The fourth segment lets the pose be shown again before the loop starts over.
    int SegmentsNeeded() const override { return 4; }

  private:
    engine::Ref<engine::GameObject> shotGuide;
    engine::Ref<engine::Animator> playerAnimator;
};

}  // namespace game
