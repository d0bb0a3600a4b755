/*
 * Generates a repeatable number stream from four words of state that each draw shifts along by
 * one.
 */
#include "engine/core/random.h"

namespace engine {

void Random::InitState(uint32_t seed) {
    // Spread the seed so nearby seeds give unrelated streams.
    mX = seed;
    mY = mX * 1812433253u + 1;
    mZ = mY * 1812433253u + 1;
    mW = mZ * 1812433253u + 1;
}

uint32_t Random::NextUInt() {
    uint32_t t = mX ^ (mX << 11);
    mX = mY;
    mY = mZ;
    mZ = mW;
    mW = mW ^ (mW >> 19) ^ t ^ (t >> 8);
    return mW;
}

float Random::value() { return float(NextUInt() & 0x7FFFFF) / float(0x7FFFFF); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // With min 3, max 7 and a draw of 10, the result is 3 + 10 % 4 = 5. An empty range returns
    // above without advancing the stream.
    uint32_t span = uint32_t(max - min);
    return min + int(NextUInt() % span);
}

}  // namespace engine
