/*
 * Multiplies a 3D object's position and scale by AppInfo's resolution factors, each step picking
 * its factor from its own mode. Position depth stays as laid out, while the scale changes on all
 * three axes.
 */
#include "game/ui/auto_scale_3d_gui.h"

#include "engine/core/transform.h"
#include "game/ui/app_info.h"

namespace game {

void AutoScale3DGUI::Start() {
    AppInfo* info = AppInfo::Instance(world());
    if (!info) return;
    const engine::Vector2 s = info->ResolutionScale();
    const float lo = info->ResolutionScaleMin(), hi = info->ResolutionScaleMax();
    engine::Vector2 f = s;
    // With UseResolution neither line applies and f stays per axis. For factors (2, 1.5), x 100
    // and y 100 become 200 and 150; UseMin gives 150 and 150.
    if (positioningMode == Position3DMode::UseMin) f = {lo, lo};
    if (positioningMode == Position3DMode::UseMax) f = {hi, hi};
    engine::Transform& t = transform();
    if (positionScalingMode == PositionScalingMode::Global) {
        engine::Vector3 p = t.position();
        t.SetPosition({p.x * f.x, p.y * f.y, p.z});
    } else {
        engine::Vector3 p = t.localPosition();
        t.SetLocalPosition({p.x * f.x, p.y * f.y, p.z});
    }
    t.SetLocalScale(t.localScale() * (scalingMode == Scale3DMode::UseMax ? hi : lo));
}

void AutoScale3DGUI::Reflect(engine::TypeInfo<AutoScale3DGUI>& t) {
    t.Field("viewCamera", &AutoScale3DGUI::viewCamera);
    t.Field("scalingMode", &AutoScale3DGUI::scalingMode);
    t.Field("positioningMode", &AutoScale3DGUI::positioningMode);
    t.Field("positionScalingMode", &AutoScale3DGUI::positionScalingMode);
}

}  // namespace game

using game::AutoScale3DGUI;
ENGINE_REGISTER_COMPONENT(AutoScale3DGUI);
