/*
 * Turns the component's fields into one tween request and reacts each time a pass finishes. Start
 * builds the parameters and hands them to the world's TweenService, which later calls back by name
 * into OnTweenPass. That method raises the counter that drives both the colour choice and the
 * label text. Reflect registers the fields and the callback by name.
 */
#include "engine/samples/motion_tweener.h"

#include "engine/core/world.h"
#include "engine/gui/text_mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/tween/tween_service.h"

namespace engine::samples {

void MotionTweener::Start() {
    if (auto* l = label.get())
        if (auto* text = l->GetComponent<TextMesh>()) text->SetText(labelText + "0");
    TweenParams p;
    p.time = time;
    p.delay = delay;
    p.ease = easeType;
    p.loop = loopType;
    p.local = local;
    // Delivered by name through SendMessage, so the string has to match the method name registered
    // in Reflect.
    p.onComplete = "OnTweenPass";
    auto& tweens = TweenService::Of(world());
    if (kind == "move")
        tweens.MoveTo(gameObject(), to, p);
    else if (kind == "rotateAdd")
        tweens.RotateAdd(gameObject(), to, p);
    else if (kind == "scale")
        tweens.ScaleTo(gameObject(), to, p);
    else
        world().log().Error("MotionTweener on '" + gameObject().name + "': unknown kind '" + kind +
                            "' (move, rotateAdd, scale)");
}

void MotionTweener::OnTweenPass() {
    ++passes;
    // The counter is raised first, so with three colours pass 1 picks colors[1] and pass 3 wraps
    // to colors[0]. An empty list leaves colours alone and avoids a modulo by zero.
    const Color* c = colors.empty() ? nullptr : &colors[size_t(passes) % colors.size()];
    if (c)
        if (auto* r = GetComponent<MeshRenderer>()) r->material().color = *c;
    if (auto* l = label.get())
        if (auto* text = l->GetComponent<TextMesh>()) {
            text->SetText(labelText + std::to_string(passes));
            if (c) text->SetColor(*c);
        }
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
    t.Field("label", &MotionTweener::label);
    t.Field("labelText", &MotionTweener::labelText);
    t.Method("OnTweenPass", &MotionTweener::OnTweenPass);
}

}  // namespace engine::samples

using engine::samples::MotionTweener;
ENGINE_REGISTER_COMPONENT(MotionTweener);
