#pragma once
// Sample behaviour: turns its object about an axis at a steady rate (game time).
#include "engine/core/game_object.h"

namespace engine::samples {

class Spinner final : public Behaviour {
public:
    float degreesPerSecond = 90.0f;
    Vector3 axis{0, 1, 0};

    void Update() override;
    static void Reflect(TypeInfo<Spinner>& t);
};

}  // namespace engine::samples
