/*
 * Adds a renderer to the world's RenderSystem when it is enabled and removes it when disabled; in
 * a world without that system both do nothing.
 */
#include "engine/render/renderer.h"

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

void Renderer::OnEnable() {
    if (auto* rs = world().Get<RenderSystem>()) rs->Add(*this);
}

void Renderer::OnDisable() {
    if (auto* rs = world().Get<RenderSystem>()) rs->Remove(*this);
}

void Renderer::Reflect(TypeInfo<Renderer>& t) {
    t.Field("sortingLayer", &Renderer::sortingLayer);
    t.Field("sortingOrder", &Renderer::sortingOrder);
}

}  // namespace engine
