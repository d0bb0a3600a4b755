#pragma once
// ResultLimitScore: the result screen's figures under the time and stroke limits.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/hud/hud_widget_ports.h"

namespace game {

class ResultLimitScore : public engine::Behaviour {
  public:
    engine::Ref<NumberCounterPort> timeNum;
    engine::Ref<NumberCounterPort> strikeNum;
    engine::Ref<NumberCounterPort> spareNum;  // held for the layout; no figure goes here
    engine::Ref<NumberCounterPort> strokeNum;

    static void Reflect(engine::TypeInfo<ResultLimitScore>& t);

    // Elapsed whole seconds, shots and strikes; the time hides under the stroke limit and the
    // strokes under any other.
    void SetScore();
};

}  // namespace game
