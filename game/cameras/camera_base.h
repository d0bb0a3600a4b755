#pragma once
// CameraBase: base of every stage camera. It is the stage controller's camera port, so the
// controller switches and keeps cameras without knowing them; switching a camera on or off is
// switching its object (the look-down camera does more, see there). Each camera with a wider
// interface derives from its own port (PlayerCameraPort, BallCameraPort, ...), which derives
// from this.
#include "engine/core/game_object.h"  // the port header needs it first
#include "game/stage/stage_actor_ports.h"

namespace engine {
class Camera;
}

namespace game {

using CameraBase = CameraPort;

// The renderer's camera (the lens) on the object of a stage camera; null when it has none.
engine::Camera* LensOf(const engine::Component& camera);

}  // namespace game
