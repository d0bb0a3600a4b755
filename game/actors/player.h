#pragma once
// Player: the character at the start point. It reads the throw pad (ShotAreaButton): a drag that
// starts on the knob becomes, by its first clear pull, a sideways walk or an aim (pull down like a
// slingshot: the angle aims, the length is the power, release throws). The throw itself happens at
// the animation's release frame (curve "IsThrow" reaching 1), through the stage controller.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/core/game_types.h"
#include "game/stage/stage_actor_ports.h"

namespace engine {
class Animator;
class Button;
class CharacterController;
class Renderer;
class Texture;
}  // namespace engine

namespace game {

class ShotAreaButton;
class StageFlowBase;

enum class CursorDirection { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };

class Player final : public PlayerPort {
  public:
    static constexpr float MoveCancelMagnitude = 0.05f;
    static constexpr float CursorAngleRightMin = 315, CursorAngleRightMax = 45;
    static constexpr float CursorAngleLeftMin = 135, CursorAngleLeftMax = 225;
    static constexpr float CursorAngleDownMin = 225, CursorAngleDownMax = 315;
    static constexpr float CursorAngleAreaSize = 90;
    static constexpr int CursorHistory = 5;        // the knob trails the finger by CursorHistory - 1 frames
    static constexpr float DefaultPowerRate = 15;  // a ball that says nothing
    static constexpr float DefaultBlurRate = 3;

    // Designer fields.
    Gender gender = Gender::Man;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> character;
    engine::Ref<engine::Renderer> faceRenderer;
    engine::Ref<engine::Transform> ballHand;
    std::vector<engine::Ref<engine::GameObject>> hands;
    engine::Ref<engine::GameObject> shotGuide;
    float moveSpeed = 1;
    float shotPositionOffsetX = 0;
    float shotAngle = 45;
    float shotGuideScaleX = 1;
    float shotGuideMinScaleZ = 1.7f;
    float shotGuideMaxScaleZ = 5;
    float cursorForceCancel = 0.2f;

    static void Reflect(engine::TypeInfo<Player>& t);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- stage controller ----
    void SetBallSelecter(BallSelecterPort* holder) override;
    void StartIdle() override;
    void StartShot(engine::Vector3 power) override;
    void StartShotWait() override;
    void StartResult(AnimatorResultParam param) override;
    void StartGameClear(AnimatorResultParam resultParam) override;
    AnimatorResultParam GetAnimatorResultParam() const override;
    bool IsWait() const override { return mIsWait; }
    void ResetPosition();

    // ---- tutorial ----
    void TutorialPlayerMove(engine::Vector3 moveVector);
    void TutorialRotation(float rotateY);
    void SetActiveShotGuide(bool active);
    void CalcShotGuideScale(float percent);
    void CalcShotGuideColor(float percent);
    engine::GameObject* ShotGuide() const { return shotGuide.get(); }
    float ShotAngle() const { return shotAngle; }
    engine::Animator* Animator() const { return animator.get(); }
    engine::Vector2 BallOrbit() const { return mBallOrbit; }
    float MoveSpeed() const { return moveSpeed; }
    float ShotGuideMaxScaleZ() const { return shotGuideMaxScaleZ; }
    float BallAngle() const { return mBallAngle; }
    void SetBallAngle(float a) { mBallAngle = a; }

    // ---- animation events (through PlayerMesh) ----
    void ChangeFace(int index);
    void ChangeHand(int index);

    // ---- pad ----
    void ButtonDownShotArea(engine::Button& button);
    engine::Vector3 GetCursorPosition() const;  // GUI units, centred on the screen
    static CursorDirection DirectionOfAngle(float degrees);

    // Read-only views for the HUD, the bot and tests.
    CursorDirection CursorDirectionNow() const { return mCursorDirection; }
    CursorDirection CursorDirectionDecide() const { return mCursorDirectionDecide; }
    engine::Vector3 CursorDirectionForce() const { return mCursorDirectionForce; }
    bool IsUpdateOrbitTouch() const { return mIsUpdateOrbitTouch; }
    bool IsMoveCancel() const { return mIsMoveCancel; }
    float ShotSpeed() const { return mShotSpeed; }
    engine::Vector3 DefaultPosition() const { return mDefaultPosition; }
    engine::Vector3 DefaultShotCursorPos() const { return mDefaultShotCursorPos; }
    ShotAreaButton* ShotArea() const { return mShotArea.get(); }
    bool IsWaitingRelease() const { return mIsWaitThrow; }

  private:
    StageFlowBase* Stage() const;
    bool TouchHeld() const;
    void TrackGesture();
    void ClampCursor(engine::Vector3& knob) const;
    void UpdateCursorPlayer(float angle);
    void UpdateShotGuide();
    void UpdatePosition();
    void ExitShotArea();
    void CancelShotArea();
    void ResetCursorState();
    void ResetCursor();
    void UpdateThrow();
    engine::Vector3 CalcShotPower();
    float BallValue(const char* field, float fallback) const;
    void SetShotAreaShown(bool shown);
    static void SetYaw(engine::Transform& t, float yaw);

    engine::Ref<engine::CharacterController> mController;
    std::shared_ptr<engine::Texture> mDefaultFaceTexture;
    engine::Ref<BallSelecterPort> mBallSelecter;
    engine::Ref<ShotAreaButton> mShotArea;
    int mShotAreaSubscription = 0;
    engine::Vector3 mDefaultShotCursorPos{0, 0, 0};
    engine::Vector3 mDefaultPosition{0, 0, 0};
    engine::Vector2 mBallOrbit{0, 0};
    float mBaseRotateAngle = 0;
    float mDefaultRotateAngle = 0;
    float mShotPowerRate = 0;
    float mBallAngle = 0;
    float mShotSpeed = 0;
    bool mIsWait = true;
    engine::Vector2 mResolutionScale{1, 1};
    CursorDirection mCursorDirection = CursorDirection::None;
    CursorDirection mCursorDirectionDecide = CursorDirection::None;
    engine::Vector3 mCursorDirectionForce{0, 0, 0};
    engine::Vector3 mCursorDirectionForceOld{0, 0, 0};
    float mMoveMagnitude = 0;
    bool mIsMoveCancel = false;
    bool mIsUpdateOrbitTouch = false;
    bool mTracking = false;  // the per-frame tracker runs (survives a reset within the same touch)
    std::array<engine::Vector3, CursorHistory> mCursorHistory{};
    bool mIsWaitThrow = false;
    bool mRegistered = false;
};

}  // namespace game

ENGINE_ENUM_NAMES(game::CursorDirection, "None", "Left", "Right", "Up", "Down");
