/*
 * Counts releases and plays a clip when OnRelease() or OnLand() is called. Both go through Play(),
 * which uses the object's AudioSource and adds one at the first sound if there is none.
 */
#include "engine/samples/motion_figure.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace engine::samples {

void MotionFigure::Play(const std::shared_ptr<AudioClip>& clip) {
    // With no clip assigned the event stays silent and no source is added.
    if (!clip) return;
    auto* s = GetComponent<AudioSource>();
    if (!s) s = gameObject().AddComponent<AudioSource>();
    s->SetClip(clip);
    s->Play();
}

void MotionFigure::OnRelease(int power) {
    ++releases;
    world().log().Info("figure release " + std::to_string(power));
    Play(releaseSound);
}

void MotionFigure::OnLand() {
    Play(landSound);
}

void MotionFigure::Reflect(TypeInfo<MotionFigure>& t) {
    t.Field("releaseSound", &MotionFigure::releaseSound);
    t.Field("landSound", &MotionFigure::landSound);
    t.Method("OnRelease", &MotionFigure::OnRelease);
    t.Method("OnLand", &MotionFigure::OnLand);
}

}  // namespace engine::samples

using engine::samples::MotionFigure;
ENGINE_REGISTER_COMPONENT(MotionFigure);
