#pragma once
// An axis-aligned box of the GUI (units of the GUI camera), as sprites, texts and hit boxes report it.
#include "engine/core/math.h"

namespace engine {

struct GuiBounds {
    Vector3 center{0, 0, 0};
    Vector3 size{0, 0, 0};

    Vector3 min() const { return center - size * 0.5f; }
    Vector3 max() const { return center + size * 0.5f; }
    bool Contains(Vector2 p) const {
        return p.x >= center.x - size.x * 0.5f && p.x <= center.x + size.x * 0.5f &&
               p.y >= center.y - size.y * 0.5f && p.y <= center.y + size.y * 0.5f;
    }
};

}  // namespace engine
