/*
 * Averages blocks of source texels, channel by channel, into a picture half the size, so feeding
 * each result back in makes a mipmap chain down to 1 × 1.
 */
#include "engine/render/mipmaps.h"

#include <algorithm>

namespace engine {

std::vector<uint8_t> HalveRgba(const uint8_t* rgba, int w, int h, int& outW, int& outH) {
    outW = std::max(1, w / 2);
    outH = std::max(1, h / 2);
    std::vector<uint8_t> out(size_t(outW) * size_t(outH) * 4);
    for (int y = 0; y < outH; ++y) {
        // Source rows of this texel: two, or three where an odd last row folds in.
        int y0 = std::min(2 * y, h - 1);
        int y1 = std::min(2 * y + 1, h - 1);
        // -1 marks no third row. Height 5 gives two output rows: the first averages rows 0 and 1,
        // the last rows 2, 3 and 4.
        int y2 = (y == outH - 1 && h > 1 && (h & 1)) ? h - 1 : -1;
        for (int x = 0; x < outW; ++x) {
            int x0 = std::min(2 * x, w - 1);
            int x1 = std::min(2 * x + 1, w - 1);
            int x2 = (x == outW - 1 && w > 1 && (w & 1)) ? w - 1 : -1;
            for (int c = 0; c < 4; ++c) {
                // On a side of length 1 the clamped index repeats; n counts the repeat too, so the
                // average is unchanged.
                unsigned sum = 0, n = 0;
                for (int sy : {y0, y1, y2}) {
                    if (sy < 0) continue;
                    for (int sx : {x0, x1, x2}) {
                        if (sx < 0) continue;
                        sum += rgba[(size_t(sy) * size_t(w) + size_t(sx)) * 4 + size_t(c)];
                        ++n;
                    }
                }
                // Adding n / 2 rounds to nearest: a sum of 10 over 4 samples gives 3, not 2.
                out[(size_t(y) * size_t(outW) + size_t(x)) * 4 + size_t(c)] = uint8_t((sum + n / 2) / n);
            }
        }
    }
    return out;
}

}  // namespace engine
