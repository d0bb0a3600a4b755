#pragma once
// ScrollVerticalAutoScaleWidth: a vertical scroll list's rectangle follows the GUI camera's
// scale per axis when created, so the list fills the width of any screen.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
class GuiRect;
}

namespace game {

class ScrollVerticalAutoScaleWidth final : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> m_RectTrans;  // none: this object's rectangle

    void Awake() override;
    static void Reflect(engine::TypeInfo<ScrollVerticalAutoScaleWidth>& t);
};

}  // namespace game
