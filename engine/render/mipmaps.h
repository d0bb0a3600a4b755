#pragma once
// Mipmap levels made on the CPU: a 2 × 2 box filter per level (edges of odd sizes fold into the
// last column or row). Uploading the levels ourselves costs about a millisecond for a 512 × 512
// picture everywhere, where glGenerateMipmap on a software renderer compiles a blit shader first
// (a quarter of the start-up time before the first frame).
#include <cstdint>
#include <vector>

namespace engine {

// The next level of an RGBA8 picture `w` × `h` (rows in order, no padding); its size comes back
// in `outW` × `outH` (half, rounded down, at least 1).
std::vector<uint8_t> HalveRgba(const uint8_t* rgba, int w, int h, int& outW, int& outH);

}  // namespace engine
