#pragma once
// PlayerCamera: the chase view behind and above the player character while it stands, walks, aims
// and throws. It follows the character's position and height every frame, and turns towards the
// character's facing only in Move (at the scene start), with a rate that ramps up from 0. Once the
// turn settles it waits, so the player can aim across the whole arc without the view swinging.
#include <vector>

#include "game/cameras/camera_base.h"
#include "game/cameras/cange_camera_data.h"

namespace game {

class PlayerCamera : public PlayerCameraPort {
  public:
    using State = PlayerCameraState;  // Wait = 0, Move = 1, ShotWait = 2
    enum class CameraTypeList { Normal = 0, BirdView = 1, Down = 2, Up = 3, Left = 4, Right = 5, MaxNum = 6 };

    // Ramp added to the yaw follow factor per frame during a turn.
    static constexpr float RotAdjustStep = 0.005f;
    // How far above its rest height UpdateImmediately starts the camera.
    static constexpr float SnapDropHeight = 3.0f;

    // Designer fields.
    float distance = 5.0f;
    float height = 0.6f;
    float heightDamping = 2.0f;
    float moveStopHeight = 0.5f;
    float rotationDamping = 1.0f;
    engine::Vector3 positionOffset{0, 0, 0};
    float rotationStopAngle = 1.0f;  // degrees
    float lookAtHeight = 0.0f;
    std::vector<CangeCameraData> CangeCameraDataList;
    bool isLock = false;

    void Start() override;
    void LateUpdate() override;

    engine::Transform* MoveTarget() const { return mMoveTarget.get(); }
    void SetMoveTarget(engine::Transform* t) override { mMoveTarget = t; }
    engine::Transform* LookTarget() const { return mLookTarget.get(); }
    void SetLookTarget(engine::Transform* t) override { mLookTarget = t; }
    State NowState() const { return mState; }
    void SetNowState(State s) override { mState = s; }
    bool IsLock() const { return isLock; }
    void SetLock(bool flag) override { isLock = flag; }
    int CameraType() const override { return mCameraType; }
    // A type outside 0..5 is an error and selects Normal.
    void SetCameraType(int type) override;
    int GetCangeCameraTypeMax() const override { return int(CameraTypeList::MaxNum); }
    // The type after `type`, wrapping to 0 after the last.
    static int NextCameraType(int type) { return (type + 1) % int(CameraTypeList::MaxNum); }
    float CurrentRotationAngle() const { return mCurrentRotationAngle; }
    float RotAdjust() const { return mRotAdjust; }

    // Snap behind the player, starting about SnapDropHeight above the rest height; state Wait.
    void UpdateImmediately() override;
    // Snap exactly (after a camera-type change); state Wait.
    void UpdateImmediatelyAll() override;

    static void Reflect(engine::TypeInfo<PlayerCamera>& t);

  private:
    const CangeCameraData& CurrentData() const;
    float RestHeight(const CangeCameraData& d) const;
    // Steps 4 to 8 of the follow: place at height y with the current yaw and look at the player.
    void Place(const CangeCameraData& d, float y);
    void Snap(float startHeightAbove);

    engine::Ref<engine::Transform> mMoveTarget;
    engine::Ref<engine::Transform> mLookTarget;
    State mState = State::Move;
    float mCurrentRotationAngle = 0;
    engine::Vector3 mShotBasePosition{0, 0, 0};
    float mRotAdjust = 0;
    int mCameraType = 0;
};

}  // namespace game
