/*
 * Holds the camera behind its target, opposite to the way the target faces, and looks at a point
 * above it. Follow sets a world pose from the target's current transform, so the camera's own
 * local offset plays no part.
 */
#include "game/cameras/pin_zoom_camera.h"

#include "engine/core/world.h"
#include "game/cameras/camera_host.h"

namespace game {

using engine::Vector3;

void PinZoomCamera::Start() {
    CameraHost::Of(world()).RegisterPinZoomCamera(*this);
    // Takes the parent as target, replacing one given earlier through SetTarget.
    target = transform().parent();
}

void PinZoomCamera::Follow() {
    if (!target) return;
    const Vector3 centre = target->position();
    Vector3 p = centre - engine::quat::Euler(0, target->eulerAngles().y, 0) * engine::vec::forward * distance;
    p.y = centre.y + height;
    transform().SetPosition(p);
    transform().LookAt(centre + Vector3(0, lookHeight, 0));
}

void PinZoomCamera::Reflect(engine::TypeInfo<PinZoomCamera>& t) {
    t.Field("distance", &PinZoomCamera::distance);
    t.Field("height", &PinZoomCamera::height);
    t.Field("lookHeight", &PinZoomCamera::lookHeight);
}

}  // namespace game

using game::PinZoomCamera;
ENGINE_REGISTER_COMPONENT(PinZoomCamera);
