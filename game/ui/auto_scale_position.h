#pragma once
// AutoScalePosition: stretches the element's world position to the screen (x by sx, y by sy),
// once, when created; its size stays.
#include "engine/core/component.h"

namespace game {

class AutoScalePosition final : public engine::Behaviour {
  public:
    void Scaling(bool isReset);
    void ReScaling() { Scaling(true); }
    bool IsScaling() const { return mIsScaling; }

    void Awake() override { Scaling(false); }
    static void Reflect(engine::TypeInfo<AutoScalePosition>& t);

  private:
    bool mIsScaling = false;
};

}  // namespace game
