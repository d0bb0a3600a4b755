/*
 * Follows the player in LateUpdate, easing yaw and height separately and letting Place build the
 * pose from them. In Move the yaw turns toward mMoveTarget until yaw and height are both close,
 * then the state becomes Wait, which holds the yaw but still follows position and height. ShotWait
 * freezes the base point as well. Snap writes the yaw directly instead of easing it, and the
 * current view type's offsets enter through CurrentData.
 */
#include "game/cameras/player_camera.h"

#include "engine/core/world.h"
#include "game/cameras/camera_host.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;
namespace mathf = engine::mathf;
namespace quat = engine::quat;

void PlayerCamera::Start() {
    mState = State::Move;
    // Begins from the camera's own yaw, so the first Move turns out of the authored pose.
    mCurrentRotationAngle = transform().eulerAngles().y;
    if (int(CangeCameraDataList.size()) != GetCangeCameraTypeMax()) {
        world().log().Error("PlayerCamera '" + gameObject().name + "': CangeCameraDataList holds " +
                            std::to_string(CangeCameraDataList.size()) + " entries, needs " +
                            std::to_string(GetCangeCameraTypeMax()) + "; missing view types use no offsets");
    }
    CameraHost::Of(world()).RegisterPlayerCamera(*this);
}

void PlayerCamera::SetCameraType(int type) {
    if (type < 0 || type >= GetCangeCameraTypeMax()) {
        world().log().Error("PlayerCamera: camera type " + std::to_string(type) + " out of range 0.." +
                            std::to_string(GetCangeCameraTypeMax() - 1) + "; using Normal");
        type = 0;
    }
    mCameraType = type;
}

const CangeCameraData& PlayerCamera::CurrentData() const {
    // Static because a reference is returned and must outlive the call. Its zero offsets leave the
    // normal framing, which also covers a list shorter than the number of view types.
    static const CangeCameraData none;
    if (mCameraType < 0 || mCameraType >= int(CangeCameraDataList.size())) return none;
    return CangeCameraDataList[size_t(mCameraType)];
}

float PlayerCamera::RestHeight(const CangeCameraData& d) const {
    return mMoveTarget->position().y + height + d.addHeight;
}

void PlayerCamera::Place(const CangeCameraData& d, float y) {
    // addRot is added here and not stored in mCurrentRotationAngle, so a view variant does not
    // disturb the easing or its stop test.
    Quaternion r = quat::Euler(0, d.addRot + mCurrentRotationAngle, 0);
    // Recorded in each state but ShotWait, so entering ShotWait keeps the last base and the camera
    // stays put when the character moves. The aim below still follows the live target.
    if (mState != State::ShotWait) mShotBasePosition = mLookTarget->localPosition();
    Vector3 base = mState == State::ShotWait ? mShotBasePosition : mLookTarget->localPosition();
    // Sets x and z in the parent's space; the height that comes out is replaced by y in world
    // space just after. At yaw 0 with no offset and distance 5, the camera stands at the base's z
    // minus 5.
    transform().SetLocalPosition(base - r * engine::vec::forward * distance - r * positionOffset);
    Vector3 p = transform().position();
    transform().SetPosition(Vector3(p.x, y, p.z) + d.addPosition);
    transform().LookAt(mLookTarget->position() + Vector3(0, lookAtHeight, 0) + d.addLookAt);
}

void PlayerCamera::LateUpdate() {
    if (!mMoveTarget || !mLookTarget || isLock) return;
    const CangeCameraData& d = CurrentData();
    const float dt = world().time().deltaTime;
    const float a = mMoveTarget->localEulerAngles().y;
    const float H = RestHeight(d);
    const float y0 = transform().position().y;

    if (mState == State::Move) {
        // The turn starts softly: the weight grows by one step per frame up to 1, and falls back
        // to 0 outside Move.
        mRotAdjust = std::min(mRotAdjust + RotAdjustStep, 1.0f);
        mCurrentRotationAngle = mathf::LerpAngle(mCurrentRotationAngle, a, mRotAdjust * rotationDamping * dt);
    } else {
        mRotAdjust = 0;
    }
    // Covers a fraction of the gap each frame: from 2 toward 4 with damping 3 and dt 0.02 the
    // factor is 0.06, giving 2.12.
    const float y = mathf::Lerp(y0, H, heightDamping * dt);
    Place(d, y);

    // Both have to be within their limits, so a finished turn still waits for the height. Up to
    // rotationStopAngle of yaw error stays once Wait begins.
    if (mState == State::Move && std::abs(mathf::DeltaAngle(a, mCurrentRotationAngle)) <= rotationStopAngle &&
        std::abs(H - y) <= moveStopHeight) {
        mState = State::Wait;
    }
}

// Takes effect under isLock too, which holds back LateUpdate but is not tested here.
void PlayerCamera::Snap(float startHeightAbove) {
    if (!mMoveTarget || !mLookTarget) return;
    const CangeCameraData& d = CurrentData();
    const float a = mMoveTarget->localEulerAngles().y;
    const float H = RestHeight(d);
    mCurrentRotationAngle = a;
    // A non-zero start places the camera one damping step down from above its rest height, and
    // LateUpdate eases the rest. Starting 1 above with damping 3 and dt 0.02 gives H + 0.94.
    const float y = startHeightAbove == 0
                        ? H
                        : mathf::Lerp(H + startHeightAbove, H, heightDamping * world().time().deltaTime);
    mState = State::Wait;  // the base is the player's current position, not a frozen one
    Place(d, y);
}

void PlayerCamera::UpdateImmediately() {
    Snap(SnapDropHeight);
}

void PlayerCamera::UpdateImmediatelyAll() {
    Snap(0);
}

void PlayerCamera::Reflect(engine::TypeInfo<PlayerCamera>& t) {
    t.Field("distance", &PlayerCamera::distance);
    t.Field("height", &PlayerCamera::height);
    t.Field("heightDamping", &PlayerCamera::heightDamping);
    t.Field("moveStopHeight", &PlayerCamera::moveStopHeight);
    t.Field("rotationDamping", &PlayerCamera::rotationDamping);
    t.Field("positionOffset", &PlayerCamera::positionOffset);
    t.Field("rotationStopAngle", &PlayerCamera::rotationStopAngle);
    t.Field("lookAtHeight", &PlayerCamera::lookAtHeight);
    t.Field("CangeCameraDataList", &PlayerCamera::CangeCameraDataList);
    t.Field("isLock", &PlayerCamera::isLock);
    t.Method("UpdateImmediately", &PlayerCamera::UpdateImmediately);
    t.Method("UpdateImmediatelyAll", &PlayerCamera::UpdateImmediatelyAll);
}

}  // namespace game

using game::PlayerCamera;
ENGINE_REGISTER_COMPONENT(PlayerCamera);
