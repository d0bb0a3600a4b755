#pragma once
// ScreenFit: how the screen the game lays itself out for (the window's size when the run
// started) sits in the window as it is now: scaled uniformly to fit, centred, with bars on the
// two sides that are too long. Drawing maps through it onto the window and pointer positions
// map back through it, so what is under the pointer is what a press reaches, after any resize,
// maximise or fullscreen switch. Pixels, origin bottom-left, y up, in both spaces.
#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace engine {

struct ScreenFit {
    int layoutWidth = 1, layoutHeight = 1;      // what the game sees as its screen
    int drawableWidth = 1, drawableHeight = 1;  // the window's pixels now
    float scale = 1;                            // drawable pixels per layout pixel
    float offsetX = 0, offsetY = 0;             // bottom-left of the layout in the window

    static ScreenFit Make(int layoutW, int layoutH, int drawableW, int drawableH) {
        ScreenFit f;
        f.layoutWidth = std::max(layoutW, 1), f.layoutHeight = std::max(layoutH, 1);
        f.drawableWidth = std::max(drawableW, 1), f.drawableHeight = std::max(drawableH, 1);
        f.scale = std::min(float(f.drawableWidth) / float(f.layoutWidth), float(f.drawableHeight) / float(f.layoutHeight));
        f.offsetX = (float(f.drawableWidth) - float(f.layoutWidth) * f.scale) * 0.5f;
        f.offsetY = (float(f.drawableHeight) - float(f.layoutHeight) * f.scale) * 0.5f;
        return f;
    }
    bool IsIdentity() const {
        return layoutWidth == drawableWidth && layoutHeight == drawableHeight;
    }
    Vector2 ToLayout(Vector2 drawable) const {
        return (drawable - Vector2(offsetX, offsetY)) / scale;
    }
    Vector2 ToDrawable(Vector2 layout) const {
        return layout * scale + Vector2(offsetX, offsetY);
    }
    // A rectangle of layout pixels (x, y, w, h) in whole drawable pixels.
    void MapRect(int x, int y, int w, int h, int out[4]) const {
        const float x0 = float(x) * scale + offsetX, y0 = float(y) * scale + offsetY;
        const float x1 = float(x + w) * scale + offsetX, y1 = float(y + h) * scale + offsetY;
        out[0] = int(std::lround(x0)), out[1] = int(std::lround(y0));
        out[2] = std::max(int(std::lround(x1)) - out[0], 1), out[3] = std::max(int(std::lround(y1)) - out[1], 1);
    }
};

}  // namespace engine
