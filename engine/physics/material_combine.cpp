// Classic friction and bounce combine: of two different modes the higher-priority one decides.
#include <algorithm>

#include "engine/physics/physics_types.h"

namespace engine::physics {

// The result doesn't depend on argument order: the mode is picked by std::max and each formula is
// symmetric. For values 0.6 and 0.2, Average gives 0.4, Minimum 0.2, Multiply 0.12 and Maximum
// 0.6.
static float Combine(float a, float b, PhysicMaterialCombine ma, PhysicMaterialCombine mb) {
    PhysicMaterialCombine m = std::max(ma, mb);  // enum order is the priority order
    switch (m) {
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
        case PhysicMaterialCombine::Average:
        default:
            return 0.5f * (a + b);
    }
}

float CombineFriction(const MaterialValues& a, const MaterialValues& b) {
    return Combine(a.dynamicFriction, b.dynamicFriction, a.frictionCombine, b.frictionCombine);
}

// Rolling friction has no mode of its own and follows frictionCombine. Under Average, 0.02 against
// a surface with 0 gives 0.01, so one surface alone is enough to cause resistance.
float CombineRollingFriction(const MaterialValues& a, const MaterialValues& b) {
    return Combine(a.rollingFriction, b.rollingFriction, a.frictionCombine, b.frictionCombine);
}

float CombineBounce(const MaterialValues& a, const MaterialValues& b) {
    return Combine(a.bounciness, b.bounciness, a.bounceCombine, b.bounceCombine);
}

}  // namespace engine::physics
