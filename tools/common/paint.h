#pragma once
// Small pieces the build-time texture generators share: a colour, "#RRGGBB" parsing, and
// blending a colour over a pixel with partial cover.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace toolpaint {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

inline bool ParseColor(const std::string& s, Rgba& c) {
    if (s.size() != 7 || s[0] != '#') return false;
    unsigned v = 0;
    if (std::sscanf(s.c_str() + 1, "%6x", &v) != 1) return false;
    c = {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255};
    return true;
}

// `p` points at an RGBA pixel; the result is opaque.
inline void Blend(uint8_t* p, Rgba c, float cover) {
    const float a = cover * float(c.a) / 255.0f;
    p[0] = uint8_t(std::lround(float(p[0]) * (1 - a) + float(c.r) * a));
    p[1] = uint8_t(std::lround(float(p[1]) * (1 - a) + float(c.g) * a));
    p[2] = uint8_t(std::lround(float(p[2]) * (1 - a) + float(c.b) * a));
    p[3] = 255;
}

// The same over a pixel that may be see-through (straight alpha): the pixel keeps what shows
// of it below the colour, so a drawing on a clear canvas stays clear between its shapes.
inline void BlendOver(uint8_t* p, Rgba c, float cover) {
    const float a = cover * float(c.a) / 255.0f, below = float(p[3]) / 255.0f * (1 - a);
    const float out = a + below;
    if (out <= 0) return;
    p[0] = uint8_t(std::lround((float(c.r) * a + float(p[0]) * below) / out));
    p[1] = uint8_t(std::lround((float(c.g) * a + float(p[1]) * below) / out));
    p[2] = uint8_t(std::lround((float(c.b) * a + float(p[2]) * below) / out));
    p[3] = uint8_t(std::lround(out * 255.0f));
}

}  // namespace toolpaint
