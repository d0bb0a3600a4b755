/*
 * Stretches the world x and y by AppInfo's factors and keeps a flag against repeats.
 */
#include "game/ui/auto_scale_position.h"

#include "engine/core/transform.h"
#include "game/ui/app_info.h"

namespace game {

void AutoScalePosition::Scaling(bool isReset) {
    // A reset passes this guard and multiplies the current position again, not the layout's.
    if (mIsScaling && !isReset) return;
    const engine::Vector2 s = AppInfo::ScaleOf(world());
    engine::Vector3 p = transform().position();
    transform().SetPosition({p.x * s.x, p.y * s.y, p.z});
    mIsScaling = true;
}

void AutoScalePosition::Reflect(engine::TypeInfo<AutoScalePosition>& t) {
    t.Method("ReScaling", &AutoScalePosition::ReScaling);
}

}  // namespace game

using game::AutoScalePosition;
ENGINE_REGISTER_COMPONENT(AutoScalePosition);
