/*
 * Keeps the camera in front of its target, on the side the target faces, and turns it back to look
 * at it. Follow works out the whole pose from the target's current position and yaw, so nothing
 * carries over between frames.
 */
#include "game/cameras/game_end_camera.h"

#include "engine/core/world.h"
#include "game/cameras/camera_host.h"

namespace game {

using engine::Vector3;

void GameEndCamera::Start() {
    CameraHost::Of(world()).RegisterGameEndCamera(*this);
}

void GameEndCamera::Follow() {
    if (!mTarget) return;
    const Vector3 player = mTarget->position();
    Vector3 p =
        player + engine::quat::Euler(0, mTarget->eulerAngles().y, 0) * engine::vec::forward * distance;
    // Replaces the y from the sum above, so height counts from the target's origin.
    p.y = player.y + height;
    transform().SetPosition(p);
    transform().LookAt(player + Vector3(0, lookHeight, 0));
}

void GameEndCamera::Reflect(engine::TypeInfo<GameEndCamera>& t) {
    t.Field("distance", &GameEndCamera::distance);
    t.Field("height", &GameEndCamera::height);
    t.Field("lookHeight", &GameEndCamera::lookHeight);
}

}  // namespace game

using game::GameEndCamera;
ENGINE_REGISTER_COMPONENT(GameEndCamera);
