/*
 * Looks the lens up on the camera's own object at each call.
 */
#include "game/cameras/camera_base.h"

#include "engine/render/camera.h"

namespace game {

engine::Camera* LensOf(const engine::Component& camera) {
    return camera.GetComponent<engine::Camera>();
}

}  // namespace game
