/*
 * Enlists lights and scene settings with their world's RenderSystem while they are enabled, and
 * takes them off again when they are disabled. In a world without that system both steps do
 * nothing.
 */
#include "engine/render/light.h"

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

void Light::OnEnable() {
    // The system is looked up on each call and no pointer is kept. A light enabled before the
    // system exists is not added later by this code.
    if (auto* rs = world().Get<RenderSystem>()) rs->Add(*this);
}
void Light::OnDisable() {
    if (auto* rs = world().Get<RenderSystem>()) rs->Remove(*this);
}
void Light::Reflect(TypeInfo<Light>& t) {
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
}

void RenderSettings::OnEnable() {
    if (auto* rs = world().Get<RenderSystem>()) rs->Add(*this);
}
void RenderSettings::OnDisable() {
    if (auto* rs = world().Get<RenderSystem>()) rs->Remove(*this);
}
void RenderSettings::Reflect(TypeInfo<RenderSettings>& t) {
    t.Field("ambientLight", &RenderSettings::ambientLight);
    t.Field("fog", &RenderSettings::fog);
    t.Field("fogColor", &RenderSettings::fogColor);
    t.Field("fogStartDistance", &RenderSettings::fogStartDistance);
    t.Field("fogEndDistance", &RenderSettings::fogEndDistance);
    t.Field("skyTopColor", &RenderSettings::skyTopColor);
    t.Field("skyHorizonColor", &RenderSettings::skyHorizonColor);
    t.Field("skyBottomColor", &RenderSettings::skyBottomColor);
}

}  // namespace engine

using engine::Light;
using engine::RenderSettings;
// The using-declarations above let the macros take bare class names outside the namespace.
ENGINE_REGISTER_COMPONENT(Light);
ENGINE_REGISTER_COMPONENT(RenderSettings);
