#include "engine/render/water_waves.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Each wave's length, height and speed relative to the look's first wave: shorter ones lower and
// slower, so the sea reads as one swell with chop on it rather than a grid.
constexpr double kLength[4] = {1.0, 0.61, 0.37, 0.19};
constexpr double kHeight[4] = {1.0, 0.6, 0.4, 0.25};
constexpr double kSpeed[4] = {1.0, 0.8, 0.6, 0.45};
constexpr double kSteepness = 0.025;  // height per metre of wavelength at waveHeight 1
constexpr double kTwoPi = 6.283185307179586;

}  // namespace

WaveSet Waves(const WaterLook& look, double time) {
    WaveSet w{};
    const double length = std::max(double(look.waveLength), 0.01);
    for (int i = 0; i < 4; ++i) {
        const double l = length * kLength[i];
        w.frequency[i] = float(1.0 / l);
        w.slope[i] = float(kTwoPi * kSteepness * look.waveHeight * kHeight[i] / kLength[i]);
        const double travelled = look.waveSpeed * kSpeed[i] * time / l;
        w.phase[i] = float(travelled - std::floor(travelled));
    }
    return w;
}

}  // namespace engine
