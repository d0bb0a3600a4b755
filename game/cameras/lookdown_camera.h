#pragma once
// LookdownCamera: the overhead overview. It opens on the whole map and, on each ChangeTarget, moves
// linearly (position and field of view, moveTime seconds) to frame the next pin set that still has
// standing pins, then back to the whole map. Requests during a move are ignored.
//
// A framed set may ride a moving island: just before the camera renders it is shifted by how far
// the set has drifted since the move was aimed (x and z), and just after it is put back, so the
// motion state stays clean and the set stays centred on screen.
//
// The whole-map pose should look straight down: a framed set is placed under the camera's x and z.
#include "game/cameras/camera_base.h"

namespace game {

class LookdownCamera : public LookdownCameraPort {
  public:
    float moveTime = 1.0f;               // seconds for every move; 0 or less moves at once
    float pinTargetFieldOfView = 10.0f;  // degrees when framing a set

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnPreRender() override;
    void OnPostRender() override;

    void SetActive(bool active) override;
    void ChangeTarget() override;

    // Of the lens on the object (vertical, degrees); without one the value is kept here.
    float FieldOfView() const;
    void SetFieldOfView(float degrees);

    bool IsTargetPins() const { return mIsTargetPins; }
    int TargetPinsIndex() const { return mTargetPinsIndex; }
    bool IsMoveEnd() const { return mIsMoveEnd; }
    engine::Vector3 DefaultPosition() const { return mDefaultPos; }
    float DefaultFieldOfView() const { return mDefaultFieldOfView; }
    engine::Vector3 TargetPosition() const { return mTargetPos; }

    static void Reflect(engine::TypeInfo<LookdownCamera>& t);

  private:
    void PrepareMove();
    engine::Transform* FramedSet() const;

    engine::Vector3 mPreRenderPosition{0, 0, 0};
    engine::Vector3 mDefaultPos{0, 0, 0};
    engine::Vector3 mDefaultRot{0, 0, 0};
    float mDefaultFieldOfView = 60.0f;
    engine::Vector3 mTargetPos{0, 0, 0};
    engine::Vector3 mTargetRot{0, 0, 0};  // kept for the data layout; the view never turns
    float mTargetFieldOfView = 60.0f;
    engine::Vector3 mTargetDelataPos{0, 0, 0};
    float mTargetDeltaFieldOfView = 0;
    int mTargetPinsIndex = 0;
    bool mIsTargetPins = false;
    float mElapsedTime = 0;
    bool mIsMoveEnd = true;
    float mFieldOfView = 60.0f;  // when there is no lens
};

}  // namespace game
