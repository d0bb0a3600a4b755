#pragma once
// LimitData: the two limit counters of the limit panel. When created it points the HUD's limit
// counter at the one the stage uses (seconds under a time limit, strokes otherwise) and hides the
// other, so the HUD's start-up fills the right one. The stage controller's record must be loaded
// by then: stage scenes put the controller before the HUD.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/hud/number_counter.h"

namespace game {

class LimitData final : public engine::Behaviour {
  public:
    // Designer fields.
    engine::Ref<NumberCounter> StrokeLimitCount;
    engine::Ref<NumberCounter> TimeLimitCount;

    static void Reflect(engine::TypeInfo<LimitData>& t);
    void Awake() override;
};

}  // namespace game
