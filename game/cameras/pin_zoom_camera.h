#pragma once
// PinZoomCamera: one per pin set (a child of the set); frames the set from behind along the set's
// facing when the ball reaches it.
#include "game/cameras/camera_base.h"

namespace game {

class PinZoomCamera : public CameraBase {
  public:
    float distance = 10.0f;
    float height = 5.0f;
    float lookHeight = 5.0f;

    void Start() override;
    // Placed as soon as it is switched on too, so its first frame is not drawn from a stale pose.
    void OnEnable() override { Follow(); }
    void Update() override { Follow(); }

    void SetTarget(engine::Transform* t) { target = t; }
    engine::Transform* Target() const { return target.get(); }

    static void Reflect(engine::TypeInfo<PinZoomCamera>& t);

  private:
    void Follow();
    engine::Ref<engine::Transform> target;
};

}  // namespace game
