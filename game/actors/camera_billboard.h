#pragma once
// CameraBillboard: keeps a flat effect facing the camera plane; optionally pins it just in front
// of the camera's near plane.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
}

namespace game {

class CameraBillboard final : public engine::Behaviour {
  public:
    bool positionInFrontOfCamera = false;
    float offset = 0.001f;  // metres beyond the near plane
    engine::Ref<engine::Camera> mTargetCamera;

    static void Reflect(engine::TypeInfo<CameraBillboard>& t);
    void LateUpdate() override;

    engine::Camera* TargetCamera() const { return mTargetCamera.get(); }
    void SetTargetCamera(engine::Camera* camera) { mTargetCamera = camera; }
};

}  // namespace game
