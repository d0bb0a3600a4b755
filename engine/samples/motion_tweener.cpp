#include "engine/samples/motion_tweener.h"

#include "engine/core/world.h"
#include "engine/render/mesh_filter.h"
#include "engine/tween/tween_service.h"

namespace engine::samples {

void MotionTweener::Start() {
    TweenParams p;
    p.time = time;
    p.delay = delay;
    p.ease = easeType;
    p.loop = loopType;
    p.local = local;
    p.onComplete = "OnTweenPass";
    auto& tweens = TweenService::Of(world());
    if (kind == "move") tweens.MoveTo(gameObject(), to, p);
    else if (kind == "rotateAdd") tweens.RotateAdd(gameObject(), to, p);
    else if (kind == "scale") tweens.ScaleTo(gameObject(), to, p);
    else world().log().Error("MotionTweener on '" + gameObject().name + "': unknown kind '" + kind +
                             "' (move, rotateAdd, scale)");
}

void MotionTweener::OnTweenPass() {
    ++passes;
    if (!colors.empty())
        if (auto* r = GetComponent<MeshRenderer>()) r->material().color = colors[size_t(passes) % colors.size()];
}

void MotionTweener::Reflect(TypeInfo<MotionTweener>& t) {
    t.Field("kind", &MotionTweener::kind);
    t.Field("to", &MotionTweener::to);
    t.Field("time", &MotionTweener::time);
    t.Field("delay", &MotionTweener::delay);
    t.Field("easeType", &MotionTweener::easeType);
    t.Field("loopType", &MotionTweener::loopType);
    t.Field("local", &MotionTweener::local);
    t.Field("colors", &MotionTweener::colors);
    t.Method("OnTweenPass", &MotionTweener::OnTweenPass);
}

}  // namespace engine::samples

using engine::samples::MotionTweener;
ENGINE_REGISTER_COMPONENT(MotionTweener);
