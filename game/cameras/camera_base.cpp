#include "game/cameras/camera_base.h"

namespace game {

void CameraBase::SetActive(bool active) {
    gameObject().SetActive(active);
}

}  // namespace game
