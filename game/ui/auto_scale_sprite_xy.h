#pragma once
// AutoScaleSpriteXY: rescales a sprite by its view camera's own scale (visible size over native
// resolution) instead of AppInfo's, before the first frame: world position per axis, sprite by
// the smaller factor. The topmost sprite of a tree does it for every descendant that carries one
// too, around itself, by the smaller factor.
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class GuiCamera;
}

namespace game {

class AutoScaleSpriteXY final : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> viewCamera;  // none: the GUI camera

    void Scaling();
    engine::Vector2 Scale() const { return mScale; }
    bool IsScaling() const { return mIsScaling; }

    void Start() override { Scaling(); }
    static void Reflect(engine::TypeInfo<AutoScaleSpriteXY>& t);

  private:
    static void ScaleDescendants(engine::Transform& parent, float m);
    bool mIsScaling = false;
    engine::Vector2 mScale{1, 1};
};

}  // namespace game
