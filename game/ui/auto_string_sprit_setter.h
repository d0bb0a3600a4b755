#pragma once
// AutoStringSpritSetter: one row of sprites centred on a point, with no gap, before the first
// frame (and again on SetCenterAligned()).
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
class Sprite;
}

namespace game {

class AutoStringSpritSetter final : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::Sprite>> courseDescriptionLine1;
    engine::Ref<engine::Transform> descriptionLinePoint;

    void SetCenterAligned();

    void Start() override { SetCenterAligned(); }
    static void Reflect(engine::TypeInfo<AutoStringSpritSetter>& t);
};

}  // namespace game
