#include "game/cameras/camera_host.h"

#include "engine/core/world.h"

namespace game {

CameraHost& CameraHost::Of(engine::World& world) {
    static CameraHost quiet;
    CameraHost* host = world.Get<CameraHost>();
    return host ? *host : quiet;
}

}  // namespace game
