// The CPU mipmap filter: each texel the rounded mean of the 2 × 2 (or, at an odd edge, 3-wide)
// block above it; sizes halve down to 1.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/mipmaps.h"

using namespace engine;

TEST(Mipmaps, HalveAveragesBlocksAndFoldsOddEdges) {
    struct Case {
        int w, h;
        std::vector<int> reds;  // the red channel of the source, rows in order
        int outW, outH;
        std::vector<int> want;
    };
    for (const Case& k : {Case{2, 2, {0, 255, 255, 255}, 1, 1, {191}},
                          Case{4, 2, {0, 0, 100, 100, 0, 0, 100, 101}, 2, 1, {0, 100}},
                          Case{3, 1, {30, 60, 90}, 1, 1, {60}},
                          Case{1, 4, {10, 20, 30, 41}, 1, 2, {15, 36}},
                          Case{3, 3, {9, 9, 9, 9, 9, 9, 9, 9, 90}, 1, 1, {18}},
                          Case{1, 1, {77}, 1, 1, {77}}}) {
        SCOPED_TRACE(testing::Message() << k.w << "x" << k.h);
        std::vector<uint8_t> src(size_t(k.w * k.h) * 4);
        for (size_t i = 0; i < k.reds.size(); ++i) src[i * 4] = uint8_t(k.reds[i]), src[i * 4 + 3] = 255;
        int w = 0, h = 0;
        auto out = HalveRgba(src.data(), k.w, k.h, w, h);
        ASSERT_EQ(w, k.outW);
        ASSERT_EQ(h, k.outH);
        ASSERT_EQ(out.size(), size_t(w * h) * 4);
        for (size_t i = 0; i < k.want.size(); ++i) {
            EXPECT_EQ(out[i * 4], k.want[i]) << i;
            EXPECT_EQ(out[i * 4 + 3], 255);
        }
    }
}
