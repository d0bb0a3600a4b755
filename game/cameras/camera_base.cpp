#include "game/cameras/camera_base.h"

#include "engine/render/camera.h"

namespace game {

void CameraBase::SetActive(bool active) {
    gameObject().SetActive(active);
}

engine::Camera* CameraBase::GetCamera() const {
    return GetComponent<engine::Camera>();
}

float CameraBase::FieldOfView() const {
    const engine::Camera* c = GetCamera();
    return c ? c->fieldOfView : mFieldOfView;
}

void CameraBase::SetFieldOfView(float degrees) {
    if (engine::Camera* c = GetCamera())
        c->fieldOfView = degrees;
    else
        mFieldOfView = degrees;
}

}  // namespace game
