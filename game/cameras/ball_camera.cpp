/*
 * Places the camera behind a moving ball. The move direction handed in by SetMoveDirection is only
 * a goal; LateUpdate eases the view direction towards it, and the position follows from that and
 * from ChaseDistance. The target must be set before the camera is switched on, because OnEnable
 * leaves everything as it was without one.
 */
#include "game/cameras/ball_camera.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/cameras/camera_host.h"

namespace game {

using engine::Vector3;

// Captured before the first OnEnable so a camera that starts switched on already knows it.
void BallCamera::Awake() {
    mDefaultPosition = transform().position();
}

void BallCamera::Start() {
    CameraHost::Of(world()).RegisterBallCamera(*this);
}

void BallCamera::OnEnable() {
    if (!mTarget) return;
    // Drops any turn left half done, so the view starts right along the travel direction.
    mTargetDirection = mMoveDirection;
    transform().SetPosition(Vector3(mDefaultPosition.x, mTarget->position().y + height, mDefaultPosition.z));
}

void BallCamera::SetMoveDirection(Vector3 direction) {
    Vector3 flat(direction.x, 0, direction.z);
    if (glm::dot(flat, flat) < 1e-12f) return;
    mMoveDirection = glm::normalize(flat);
}

void BallCamera::LateUpdate() {
    if (!mTarget || flgOB || CameraHost::Of(world()).IsGameOver()) return;
    // With moveSpeed 1 and a frame of 0.02 s, 2% of the gap closes. The sum is not normalised and
    // can pass near zero on a reversal, hence the fallback below.
    mTargetDirection += (mMoveDirection - mTargetDirection) * moveSpeed * world().time().deltaTime;
    const engine::Quaternion r = glm::dot(mTargetDirection, mTargetDirection) > 1e-12f
                                     ? engine::quat::LookRotation(mTargetDirection)
                                     : engine::quat::Identity();
    const Vector3 ball = mTarget->position();
    const Vector3 back = r * engine::vec::forward;
    Vector3 p = ball - back * ChaseDistance(ball, back);
    p.y = std::max(ball.y + height, minHeight);
    transform().SetPosition(p);
    transform().LookAt(ball);
}

float BallCamera::ChaseDistance(const Vector3& ball, const Vector3& forward) const {
    engine::Transform* player = CameraHost::Of(world()).PlayerTransform();
    if (!player) return distance;
    // How far the ball is ahead of the character along the view.
    const Vector3 d = ball - player->position();
    const float ahead = d.x * forward.x + d.z * forward.z;
    if (ahead <= 0) return distance;  // the character is ahead of the ball: not in the way
    // With distance 10, clearance 0.8 and minimum 0.6: 5 ahead gives 4.2, 1 ahead gives 0.6, 20
    // ahead gives 10. The inner min keeps the lower bound from exceeding the upper, which
    // std::clamp requires.
    return std::clamp(ahead - playerClearance, std::min(minDistance, distance), distance);
}

void BallCamera::Reflect(engine::TypeInfo<BallCamera>& t) {
    t.Field("distance", &BallCamera::distance);
    t.Field("height", &BallCamera::height);
    t.Field("moveSpeed", &BallCamera::moveSpeed);
    t.Field("playerClearance", &BallCamera::playerClearance);
    t.Field("minDistance", &BallCamera::minDistance);
    t.Field("minHeight", &BallCamera::minHeight);
    t.Method("InOB", &BallCamera::InOB);
    t.Method("OutOB", &BallCamera::OutOB);
}

}  // namespace game

using game::BallCamera;
ENGINE_REGISTER_COMPONENT(BallCamera);
