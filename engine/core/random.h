#pragma once
// The world's random generator (xorshift128): the same seed gives the same sequence everywhere.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed = 0x5eed) { InitState(seed); }
    void InitState(uint32_t seed);
    uint32_t NextUInt();
    float value();                    // [0, 1] inclusive
    float Range(float min, float max);  // inclusive at both ends
    int Range(int min, int max);      // max exclusive; returns min when max <= min

private:
    uint32_t mX, mY, mZ, mW;
};

}  // namespace engine
