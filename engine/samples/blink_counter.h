#pragma once
// Sample behaviour: receives the Blinker's message and reports the count in the run summary.
#include "engine/core/game_object.h"

namespace engine::samples {

class BlinkCounter final : public Behaviour {
public:
    int received = 0;
    int lastValue = 0;

    void OnBlink(int count);
    static void Reflect(TypeInfo<BlinkCounter>& t);
};

}  // namespace engine::samples
