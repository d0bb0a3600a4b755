/*
 * Places the GUI camera's holder once in Start, keeping just its authored z.
 */
#include "game/cameras/gui_camera.h"

#include "engine/core/world.h"
#include "game/cameras/camera_host.h"

namespace game {

void GUICamera::Start() {
    const float z = transform().position().z;
    // Assigned, not added: upCamera 100 at a scale of 0.5 gives y 50, wherever the holder stood.
    transform().SetPosition(engine::Vector3(0, upCamera * CameraHost::Of(world()).ResolutionScaleY(), z));
}

void GUICamera::Reflect(engine::TypeInfo<GUICamera>& t) {
    t.Field("upCamera", &GUICamera::upCamera);
}

}  // namespace game

using game::GUICamera;
ENGINE_REGISTER_COMPONENT(GUICamera);
