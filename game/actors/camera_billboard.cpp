/*
 * Places and turns an effect each frame from the camera's transform. A camera set on the component
 * wins over the world's main camera; with neither, the object stays as it is.
 */
#include "game/actors/camera_billboard.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace game {

void CameraBillboard::Reflect(engine::TypeInfo<CameraBillboard>& t) {
    t.Field("positionInFrontOfCamera", &CameraBillboard::positionInFrontOfCamera);
    t.Field("offset", &CameraBillboard::offset);
    t.Field("targetCamera", &CameraBillboard::mTargetCamera);
}

// Late, after the cameras have moved this frame.
void CameraBillboard::LateUpdate() {
    engine::Camera* cam = mTargetCamera ? mTargetCamera.get() : engine::Camera::main(world());
    if (!cam) return;
    const engine::Transform& ct = cam->transform();
    const engine::Vector3 f = engine::SafeNormalize(ct.forward());
    // The distance is measured along the view direction: a near plane at 0.3 with the default
    // offset gives 0.301.
    if (positionInFrontOfCamera) transform().SetPosition(ct.position() + f * (cam->nearClipPlane + offset));
    // Uses the camera's rotation, not the line to its position, so the effect stays parallel to
    // the screen even off-centre and rolls with the camera.
    const engine::Vector3 facing = ct.rotation() * engine::vec::back;
    transform().SetRotation(engine::quat::LookRotation(facing, ct.rotation() * engine::vec::up));
}

ENGINE_REGISTER_COMPONENT(CameraBillboard);

}  // namespace game
