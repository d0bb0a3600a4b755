/*
 * Keeps a camera on a circle round a centre, working out its place from a stored yaw and the
 * fields, never from where it stood before. Start sets the yaw, and Update places the camera and
 * then advances the yaw. SetTarget and SetTargetPosition place it at once with the yaw as it
 * stands.
 */
#include "game/cameras/target_rotate_camera.h"

#include "engine/core/world.h"

namespace game {

using engine::Vector3;

void TargetRotateCamera::Start() {
    mAngleY = firstAngle;
}

void TargetRotateCamera::Place() {
    const Vector3 centre = (!target || isTargetPosition) ? targetPosition : target->position();
    Vector3 p = centre - engine::quat::Euler(0, mAngleY, 0) * engine::vec::forward * distance;
    // The yaw turn gives only the horizontal offset, so the height is set separately from the
    // centre's own.
    p.y = centre.y + height;
    transform().SetPosition(p);
    transform().LookAt(Vector3(centre.x, centre.y + lookHeight, centre.z));
}

void TargetRotateCamera::Update() {
    // Placing comes before turning, so the first Update shows firstAngle itself. At 10 degrees per
    // second, a frame of 0.5 s adds 5 degrees for the next one.
    Place();
    mAngleY += rotateSpeed * world().time().deltaTime;
}

void TargetRotateCamera::SetTarget(engine::Transform* t) {
    target = t;
    Place();
}

void TargetRotateCamera::SetTargetPosition(const Vector3& p) {
    targetPosition = p;
    Place();
}

void TargetRotateCamera::SetIsTargetPosition(bool flag) {
    isTargetPosition = flag;
}

void TargetRotateCamera::Reflect(engine::TypeInfo<TargetRotateCamera>& t) {
    t.Field("target", &TargetRotateCamera::target);
    t.Field("targetPosition", &TargetRotateCamera::targetPosition);
    t.Field("isTargetPosition", &TargetRotateCamera::isTargetPosition);
    t.Field("distance", &TargetRotateCamera::distance);
    t.Field("firstAngle", &TargetRotateCamera::firstAngle);
    t.Field("rotateSpeed", &TargetRotateCamera::rotateSpeed);
    t.Field("height", &TargetRotateCamera::height);
    t.Field("lookHeight", &TargetRotateCamera::lookHeight);
}

}  // namespace game

using game::TargetRotateCamera;
ENGINE_REGISTER_COMPONENT(TargetRotateCamera);
