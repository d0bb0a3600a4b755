#pragma once
// BallCamera: chases the thrown ball from behind, turning its view direction smoothly towards the
// direction the ball travels (written by the ball while it is over a lane). Out of bounds it stands
// still until told otherwise.
#include "game/cameras/camera_base.h"

namespace game {

class BallCamera : public BallCameraPort {
  public:
    float distance = 10.0f;
    float height = 5.0f;
    float moveSpeed = 1.0f;  // per second: fraction of the gap to the move direction closed
    // Just after the release the character stands between the camera and the ball: the camera
    // then closes in, staying playerClearance ahead of the character (never nearer the ball than
    // minDistance), so the view is never inside the character.
    float playerClearance = 0.8f;
    float minDistance = 0.6f;
    // Lowest height of the camera (the sea's surface and a margin, scene data): a ball sinking
    // into the sea is watched from above the water.
    float minHeight = -1e9f;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

    engine::Transform* Target() const { return mTarget.get(); }
    void SetTarget(engine::Transform* t) override { mTarget = t; }
    // Stores the horizontal part, normalised. A direction with no horizontal part is ignored, so
    // the camera keeps turning towards the last real one.
    void SetMoveDirection(engine::Vector3 direction) override;
    engine::Vector3 MoveDirection() const { return mMoveDirection; }
    engine::Vector3 TargetDirection() const { return mTargetDirection; }
    void InOB() override { flgOB = true; }
    void OutOB() override { flgOB = false; }
    bool IsOB() const { return flgOB; }

    static void Reflect(engine::TypeInfo<BallCamera>& t);

  private:
    // Distance behind the ball this frame: `distance`, or nearer while the character is in the way.
    float ChaseDistance(const engine::Vector3& ball, const engine::Vector3& forward) const;
    engine::Ref<engine::Transform> mTarget;
    engine::Vector3 mMoveDirection{0, 0, 1};
    bool flgOB = false;
    engine::Vector3 mTargetDirection{0, 0, 1};
    engine::Vector3 mDefaultPosition{0, 0, 0};
};

}  // namespace game
