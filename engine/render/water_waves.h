#pragma once
// The sea's four travelling waves for one draw: what the water program needs per wave, worked
// out once on the CPU rather than at every pixel. The phase is wrapped here, in double, so a
// long-running clock keeps its precision on a GPU's 32-bit (or a phone's 16-bit) floats.
#include "engine/render/render_device.h"

namespace engine {

struct WaveSet {
    float frequency[4];  // waves per metre along the wave's direction
    float slope[4];      // the steepest slope of each wave
    float phase[4];      // how far each has travelled, in wavelengths, 0..1
};

WaveSet Waves(const WaterLook& look, double time);

}  // namespace engine
