#pragma once
// AutoScaleSprite: rescales a GUI element laid out at the base resolution to the screen, once,
// when created. Its world position is stretched per axis (sx, sy) and its sprite (or text) grows
// by the smaller factor, so it keeps its shape. Children that carry an AutoScaleSprite are scaled
// with it, around it, by the smaller factor; the first child without one ends that branch.
//
// Animations of scaled elements call Scaling(false) first (a no-op once scaled) and base their
// moves on Scale().
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class AutoScaleSprite final : public engine::Behaviour {
  public:
    void Scaling(bool isReset);
    void ReScaling() { Scaling(true); }
    engine::Vector2 Scale() const { return mScale; }
    bool IsScaling() const { return mIsScaling; }

    // Multiplies the x and y scale of the object's sprite or text mesh by m; false if it has none.
    static bool ScaleDrawable(engine::GameObject& go, float m);

    void Awake() override;
    static void Reflect(engine::TypeInfo<AutoScaleSprite>& t);

  private:
    static void ScaleChildren(engine::Transform& parent, float m);

    bool mIsScaling = false;
    engine::Vector2 mScale{1, 1};
};

}  // namespace game
