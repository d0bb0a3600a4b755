/*
 * Moves the view linearly between a stored home pose and a point above a pin set. ChangeTarget
 * picks the set, PrepareMove turns the remaining gap into rates per second, and Update applies
 * them until moveTime has passed. Start has to run before the view is opened, as it captures the
 * position, rotation and field of view used as home. OnPreRender and OnPostRender shift the camera
 * just for drawing, apart from the motion that Update keeps.
 */
#include "game/cameras/lookdown_camera.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/cameras/camera_host.h"

namespace game {

using engine::Vector3;

void LookdownCamera::Start() {
    mDefaultPos = transform().position();
    mPreRenderPosition = mDefaultPos;
    mDefaultRot = transform().localEulerAngles();
    mDefaultFieldOfView = FieldOfView();
    CameraHost::Of(world()).RegisterLookdownCamera(*this);
}

float LookdownCamera::FieldOfView() const {
    const engine::Camera* lens = LensOf(*this);
    return lens ? lens->fieldOfView : mFieldOfView;
}

void LookdownCamera::SetFieldOfView(float degrees) {
    if (engine::Camera* lens = LensOf(*this))
        lens->fieldOfView = degrees;
    else
        mFieldOfView = degrees;
}

void LookdownCamera::OnEnable() {
    mTargetPinsIndex = 0;
    mIsTargetPins = false;
}

// Null stands for the whole map. A framed set that the host no longer returns gives null too, so
// PrepareMove then aims for home.
engine::Transform* LookdownCamera::FramedSet() const {
    return mIsTargetPins ? CameraHost::Of(world()).PinSet(mTargetPinsIndex) : nullptr;
}

void LookdownCamera::SetActive(bool active) {
    transform().SetPosition(mDefaultPos);
    transform().SetLocalEulerAngles(mDefaultRot);
    SetFieldOfView(mDefaultFieldOfView);
    PrepareMove();
    gameObject().SetActive(active);
    if (!active) return;  // the move step is the per-frame update: it stops with the object
    // However the view was left, it opens on the whole map; the first frame ends the move there.
    mTargetPinsIndex = 0;
    mIsTargetPins = false;
    mTargetPos = mDefaultPos;
    mTargetFieldOfView = mDefaultFieldOfView;
    mTargetDelataPos = Vector3(0);
    mTargetDeltaFieldOfView = 0;
    // Already at the limit, so the first Update takes its end branch whatever dt is. Until then
    // mIsMoveEnd is false and ChangeTarget is ignored.
    mElapsedTime = moveTime;
    mIsMoveEnd = false;
    mPreRenderPosition = mDefaultPos;
}

void LookdownCamera::ChangeTarget() {
    if (!mIsMoveEnd) return;
    CameraHost& host = CameraHost::Of(world());
    const int count = host.PinSetCount();
    bool found = false;
    // Searches onward from the framed set without wrapping, so running off the end means the whole
    // map. With sets 0 to 3 and set 1 knocked down, the calls give 0, 2, 3, map, 0.
    for (int i = mIsTargetPins ? mTargetPinsIndex + 1 : 0; i < count; ++i) {
        if (host.AliveCount(i) > 0 && host.PinSet(i)) {
            mTargetPinsIndex = i;
            found = true;
            break;
        }
    }
    mIsTargetPins = found;
    if (!found) mTargetPinsIndex = 0;
    PrepareMove();
}

void LookdownCamera::PrepareMove() {
    if (engine::Transform* set = FramedSet()) {
        const Vector3 s = set->position();
        // The height stays that of home; the narrower field of view does the zooming.
        mTargetPos = Vector3(s.x, mDefaultPos.y, s.z);
        mTargetFieldOfView = pinTargetFieldOfView;
    } else {
        mTargetPos = mDefaultPos;
        mTargetFieldOfView = mDefaultFieldOfView;
    }
    const float time = moveTime > 0 ? moveTime : 1.0f;  // only the rate; a zero time still ends at once
    // Rates per second: going from 60 to 10 degrees with moveTime 2 gives -25.
    mTargetDelataPos = (mTargetPos - transform().position()) / time;
    mTargetDeltaFieldOfView = (mTargetFieldOfView - FieldOfView()) / time;
    mElapsedTime = 0;
    mIsMoveEnd = false;
}

void LookdownCamera::Update() {
    if (!mIsMoveEnd) {
        const float dt = world().time().deltaTime;
        mElapsedTime += dt;
        // The end assigns the target outright, so rounding and an uneven last frame leave no
        // error.
        if (mElapsedTime >= moveTime) {
            transform().SetPosition(mTargetPos);
            SetFieldOfView(mTargetFieldOfView);
            mIsMoveEnd = true;
        } else {
            transform().SetPosition(transform().position() + mTargetDelataPos * dt);
            SetFieldOfView(FieldOfView() + mTargetDeltaFieldOfView * dt);
        }
    }
    mPreRenderPosition = transform().position();
}

void LookdownCamera::OnPreRender() {
    engine::Transform* set = FramedSet();
    if (!set) return;
    const Vector3 s = set->position();
    // With the move aimed at x 10 and the set now at 10.5, the camera is drawn 0.5 further along
    // x.
    transform().SetPosition(transform().position() + Vector3(s.x - mTargetPos.x, 0, s.z - mTargetPos.z));
}

void LookdownCamera::OnPostRender() {
    // Without this the shift would pile up frame after frame. When nothing was shifted, it writes
    // back the same position.
    transform().SetPosition(mPreRenderPosition);
}

void LookdownCamera::Reflect(engine::TypeInfo<LookdownCamera>& t) {
    t.Field("moveTime", &LookdownCamera::moveTime);
    t.Field("pinTargetFieldOfView", &LookdownCamera::pinTargetFieldOfView);
    t.Method("ChangeTarget", &LookdownCamera::ChangeTarget);
}

}  // namespace game

using game::LookdownCamera;
ENGINE_REGISTER_COMPONENT(LookdownCamera);
