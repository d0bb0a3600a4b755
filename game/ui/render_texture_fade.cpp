/*
 * Registers the fader as a component and leaves its reflection to ReflectFade.
 */
#include "game/ui/render_texture_fade.h"

namespace game {

void RenderTextureFade::Reflect(engine::TypeInfo<RenderTextureFade>& t) {
    ReflectFade(t);
}

}  // namespace game

using game::RenderTextureFade;
ENGINE_REGISTER_COMPONENT(RenderTextureFade);
