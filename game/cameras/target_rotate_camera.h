#pragma once
// TargetRotateCamera: circles a target (or a fixed point) at a steady rate, looking at it.
#include "game/cameras/camera_base.h"

namespace game {

class TargetRotateCamera : public CameraBase {
  public:
    engine::Ref<engine::Transform> target;
    engine::Vector3 targetPosition{0, 0, 0};
    bool isTargetPosition = false;  // circle targetPosition even when a target is set
    float distance = 10.0f;
    float firstAngle = 0.0f;    // degrees of yaw at start
    float rotateSpeed = 10.0f;  // degrees per second
    float height = 5.0f;
    float lookHeight = 5.0f;

    void Start() override;
    void Update() override;

    // Each places the camera at once.
    void SetTarget(engine::Transform* t);
    void SetTargetPosition(const engine::Vector3& p);
    void SetIsTargetPosition(bool flag);
    float AngleY() const { return mAngleY; }

    static void Reflect(engine::TypeInfo<TargetRotateCamera>& t);

  private:
    void Place();
    float mAngleY = 0;
};

}  // namespace game
