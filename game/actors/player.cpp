/*
 * Turns a drag on the throw pad into a walk or an aimed shot, then plays the throw.
 * ButtonDownShotArea accepts a press and sets mTracking; from then on Update runs TrackGesture,
 * which moves the knob, locks a direction and updates yaw and position until ExitShotArea or
 * CancelShotArea ends the touch. ExitShotArea reports the speed to the stage, StartShot arms
 * mIsWaitThrow, and UpdateThrow polls the animator until the ball can go. Start has to run before
 * any press, because it finds the pad, the pixel scale and the knob's rest position.
 */
#include "game/actors/player.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_camera.h"
#include "engine/physics/character_controller.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/texture.h"
#include "game/actors/ball_selecter.h"
#include "game/actors/map_singletons.h"
#include "game/hud/in_game_gui_manager.h"
#include "game/hud/shot_area_button.h"
#include "game/stage/stage_flow_base.h"

namespace game {

namespace {

const char* ResultName(AnimatorResultParam p) {
    static const char* names[] = {"Idle", "Strike", "Spare", "Gutter", "Wait", "Cleared", "Failed"};
    const int i = int(p);
    return i >= 0 && i < 7 ? names[i] : "Unknown";
}

std::string Str(const engine::Vector3& v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}

}  // namespace

void Player::Reflect(engine::TypeInfo<Player>& t) {
    t.Field("gender", &Player::gender);
    t.Field("animator", &Player::animator);
    t.Field("character", &Player::character);
    t.Field("faceRenderer", &Player::faceRenderer);
    t.Field("ballHand", &Player::ballHand);
    t.Field("hands", &Player::hands);
    t.Field("shotGuide", &Player::shotGuide);
    t.Field("moveSpeed", &Player::moveSpeed);
    t.Field("shotPositionOffsetX", &Player::shotPositionOffsetX);
    t.Field("shotAngle", &Player::shotAngle);
    t.Field("shotGuideScaleX", &Player::shotGuideScaleX);
    t.Field("shotGuideMinScaleZ", &Player::shotGuideMinScaleZ);
    t.Field("shotGuideMaxScaleZ", &Player::shotGuideMaxScaleZ);
    t.Field("cursorForceCancel", &Player::cursorForceCancel);
    t.Method("StartIdle", &Player::StartIdle);
    t.Method("StartShotWait", &Player::StartShotWait);
    t.Method("ChangeFace", &Player::ChangeFace);
    t.Method("ChangeHand", &Player::ChangeHand);
    t.Method("SetActiveShotGuide", &Player::SetActiveShotGuide);
    t.Method("TutorialRotation", &Player::TutorialRotation);
}

// Looked up anew on each call and null when there is no stage, so callers test the result.
StageFlowBase* Player::Stage() const {
    return FindSingleton<StageFlowBase>(const_cast<Player*>(this)->world());
}

// Replaces the whole local rotation, so any pitch or roll is lost.
void Player::SetYaw(engine::Transform& t, float yaw) {
    t.SetLocalRotation(engine::quat::Euler(0, yaw, 0));
}

// ---- start-up ---------------------------------------------------------------------------------

void Player::Start() {
    auto& w = world();
    w.log().Info("Player Start");
    if (auto* camObj = w.Find("GUICamera")) {
        if (auto* cam = camObj->GetComponent<engine::GuiCamera>()) {
            // Pixels per GUI unit on each axis: the pointer's pixels become GUI units.
            const engine::Vector2 screen = cam->TargetResolution();
            const engine::Vector2 view = cam->ViewSize();
            // Without the camera or with an empty view the scale stays at 1, which keeps the
            // divisions in GetCursorPosition valid. For example, 720 pixels over a view 7.2 units
            // high give 100.
            if (view.x > 0 && view.y > 0) mResolutionScale = {screen.x / view.x, screen.y / view.y};
        }
    }
    mController = GetComponent<engine::CharacterController>();
    // Saved before any face change, because ChangeFace(0) puts this texture back.
    if (auto* mr = dynamic_cast<engine::MeshRenderer*>(faceRenderer.get()))
        mDefaultFaceTexture = mr->material().mainTexture;

    ShotAreaButton* area = nullptr;
    InGameGUIManager* hud = FindSingleton<InGameGUIManager>(w);
    if (hud && hud->ShotArea()) area = hud->ShotArea()->GetComponent<ShotAreaButton>();
    // The scene search covers both a missing HUD and a HUD whose pad object lacks the component.
    if (!area) area = w.FindObjectOfType<ShotAreaButton>(true);
    mShotArea = area;
    if (area && area->AreaButton()) {
        // The handler captures this, so the returned id is kept for OnDestroy to unsubscribe.
        mShotAreaSubscription =
            area->AreaButton()->OnDown.Subscribe([this](engine::Button& b) { ButtonDownShotArea(b); }, this);
    } else {
        w.log().Warning("Player: no shot area in the scene; the pad does nothing");
    }
    // The knob's rest position is the origin for every pull measured later, and ResetCursor
    // returns the knob to it.
    if (area && area->CursorSprite()) mDefaultShotCursorPos = area->CursorSprite()->position();
    if (hud) hud->CloseMainGUI();
    if (shotGuide) shotGuide->SetActive(false);

    if (auto* stage = Stage()) {
        // A player the stage refuses to register removes its own object.
        if (stage->RegisterPlayer(this)) {
            mRegistered = true;
            stage->SetPlayerShadowParent(this);
        } else {
            w.Destroy(gameObject());
        }
    }
}

void Player::OnDestroy() {
    // The pad may be gone before the player. An id of 0 means no subscription, so a second call
    // does nothing.
    if (mShotArea && mShotArea->AreaButton() && mShotAreaSubscription)
        mShotArea->AreaButton()->OnDown.Unsubscribe(mShotAreaSubscription);
    mShotAreaSubscription = 0;
}

void Player::SetShotAreaShown(bool shown) {
    if (mShotArea) mShotArea->gameObject().SetActive(shown);
}

// ---- stage controller ---------------------------------------------------------------------------

void Player::SetBallSelecter(BallSelecterPort* holder) {
    mBallSelecter = holder;
    // A null holder only clears the reference; the previous holder stays parented where it was.
    if (!holder) return;
    auto& t = holder->transform();
    // The holder hangs on the hand, or on the player itself when no hand is set, and the local
    // resets below make it coincide with that parent.
    t.SetParent(ballHand ? ballHand.get() : &transform(), false);
    t.SetLocalPosition(engine::vec::zero);
    t.SetLocalRotation(engine::quat::Identity());
    t.SetLocalScale(engine::vec::one);
}

void Player::StartIdle() {
    SetShotAreaShown(true);
    // ButtonDownShotArea needs exactly this pair of values, so the pad takes drags again from
    // here.
    mIsWait = true;
    mIsWaitThrow = false;
    if (animator) {
        animator->SetBool("IsShot", false);
        animator->SetBool("IsResult", false);
        animator->Play("Idle");
    }
    auto* stage = Stage();
    const float yaw = stage ? stage->StartDirection().y : transform().localEulerAngles().y;
    // One yaw seeds the centre of the aim, the walking direction and the current aim. mBallOrbit
    // must be set before ResetPosition, which turns the player by it.
    mBaseRotateAngle = mDefaultRotateAngle = yaw;
    mBallOrbit.y = yaw;
    ResetPosition();
}

void Player::ResetPosition() {
    auto* stage = Stage();
    // This point is also the centre of the walk limit in UpdatePosition. Without a stage, wherever
    // the player stands becomes the new centre.
    mDefaultPosition = stage ? stage->StartPosition() : transform().localPosition();
    transform().SetLocalPosition(mDefaultPosition);
    SetYaw(transform(), mBallOrbit.y);
    // Takes back the sideways offset that the run-up in UpdateThrow gave the model.
    if (character) character->transform().SetLocalPosition(engine::vec::zero);
    world().log().Info("ResetPosition");
}

void Player::StartShot(engine::Vector3 power) {
    SetShotAreaShown(false);
    mIsWait = false;
    // power.z becomes the launch speed and power.x a turn added to the player's facing in
    // CalcShotPower; power.y is not read.
    mShotPowerRate = power.z;
    mBallAngle = power.x;
    if (animator) {
        animator->SetBool("IsShot", true);
        animator->SetFloat("ShotPower", mShotPowerRate);
    }
    if (auto* stage = Stage()) stage->SetPlayerCameraState(PlayerCameraState::ShotWait);
    mIsWaitThrow = true;
}

void Player::UpdateThrow() {
    if (!animator) {
        world().log().Error("Player: no animator, the throw cannot reach its release frame");
        // Clearing the flag logs the error once rather than every frame. No ball is thrown, and
        // the pad stays closed until StartIdle.
        mIsWaitThrow = false;
        return;
    }
    if (animator->GetFloat("IsThrow") < 1.0f) {
        // The run-up: the model steps sideways by the curve. Local to the player, so a turned start
        // point steps the same way.
        if (character)
            character->transform().SetLocalPosition(engine::vec::right * shotPositionOffsetX *
                                                    animator->GetFloat("ShotMove"));
        return;
    }
    // Cleared before the launch, so a curve that stays at 1 over several frames still throws only
    // once.
    mIsWaitThrow = false;
    world().log().Info("IsThrow");
    const engine::Vector3 force = CalcShotPower();
    if (auto* stage = Stage()) {
        stage->ShotBall(force);
        // The spin about x is reversed only when the force is steeper than its z part. A force of
        // (0, 0, 12) with mBallAngle 2 gives the torque (5000, 2000, 0).
        const float x = std::fabs(force.y) > std::fabs(force.z) ? -5000.0f : 5000.0f;
        stage->AddBallFirstTorque(engine::Vector3(x, mBallAngle * 1000.0f, 0));
    }
    // Runs after CalcShotPower has read the current slot's blur. A holder of another kind gets the
    // same call as a message by name.
    if (auto* holder = dynamic_cast<BallSelecter*>(mBallSelecter.get()))
        holder->UseCurrentBall();
    else if (mBallSelecter)
        world().SendMessage(mBallSelecter->gameObject(), "UseCurrentBall");
}

// Turns the player's forward about the up axis by mBallAngle plus a random amount within the
// ball's blur, for example -3 to 3. Normalizing before the multiplication means blur changes the
// direction and never the speed. Each call draws a new random value, so call it once per throw.
engine::Vector3 Player::CalcShotPower() {
    const float blur = BallValue("blurRate", DefaultBlurRate);
    const float b = world().random().Range(-blur, blur);
    const engine::Vector3 dir =
        engine::quat::AngleAxis(b + mBallAngle, engine::vec::up) * transform().forward();
    return engine::SafeNormalize(dir) * mShotPowerRate;
}

// The slot's ball values come from the ball holder; a holder of another kind (a tool's or a
// test's) leaves them to the registered ball's own designer values, read by name.
float Player::BallValue(const char* field, float fallback) const {
    if (auto* holder = dynamic_cast<BallSelecter*>(mBallSelecter.get())) {
        // With this kind of holder every name other than "powerRate" returns the blur rate, so a
        // third field would need its own case.
        const BallParamType slot = holder->CurrentBallType();
        return std::string_view(field) == "powerRate" ? holder->GetPowerRate(slot)
                                                      : holder->GetBlurRate(slot);
    }
    auto* stage = Stage();
    BallPort* ball = stage ? stage->Ball() : nullptr;
    if (!ball || !ball->GetTypeInfo()) return fallback;
    const auto* f = ball->GetTypeInfo()->FindField(field);
    if (!f) return fallback;
    engine::WriteContext ctx;
    // The reflected field is written out as JSON to read it without knowing the ball's type; a
    // value that is not a number gives the fallback.
    const engine::Json j = f->write(ball, ctx);
    return j.is_number() ? j.get<float>() : fallback;
}

void Player::StartShotWait() {
    if (animator) animator->Play("Wait");
}

void Player::StartResult(AnimatorResultParam param) {
    if (animator) {
        animator->SetInt("ResultParam", int(param));
        animator->SetBool("IsResult", true);
    }
    if (character) character->transform().SetLocalPosition(engine::vec::zero);
    world().log().Info(std::string("StartResult = ") + ResultName(param));
}

// Sets the same animator parameters as StartResult, but leaves the model's run-up offset in place.
void Player::StartGameClear(AnimatorResultParam resultParam) {
    if (animator) {
        animator->SetInt("ResultParam", int(resultParam));
        animator->SetBool("IsResult", true);
    }
}

AnimatorResultParam Player::GetAnimatorResultParam() const {
    // The player keeps no copy of the result: the animator's parameter is the only record, and
    // without an animator the answer is Idle.
    return animator ? AnimatorResultParam(animator->GetInt("ResultParam")) : AnimatorResultParam::Idle;
}

// ---- tutorial -----------------------------------------------------------------------------------

void Player::TutorialPlayerMove(engine::Vector3 moveVector) {
    // Scaled by the frame time, so it is meant to be called once per frame. Unlike the walk in
    // UpdatePosition, it does not check the stage's move limit.
    const engine::Vector3 d = moveVector * moveSpeed * world().time().deltaTime;
    if (mController)
        mController->Move(d);
    else
        transform().SetPosition(transform().position() + d);
}

void Player::TutorialRotation(float rotateY) {
    // mBallOrbit is not changed, so the next UpdatePosition or ResetPosition turns the player back
    // to the stored aim.
    SetYaw(transform(), rotateY);
}

void Player::SetActiveShotGuide(bool active) {
    if (shotGuide) shotGuide->SetActive(active);
}

// ---- faces and hands ----------------------------------------------------------------------------

void Player::ChangeFace(int index) {
    const bool girl = gender == Gender::Girl;
    const std::string folder = std::string("Texture/Character/") + (girl ? "Girl" : "Man");
    world().log().Info(folder + "/face02");
    auto* mr = dynamic_cast<engine::MeshRenderer*>(faceRenderer.get());
    if (!mr) return;
    if (index == 0) {
        mr->material().mainTexture = mDefaultFaceTexture;
        return;
    }
    // Index 2 for a girl loads "Texture/Character/Girl/girl_face02". If the load fails, the
    // current face stays.
    auto tex = world().assets().Load<engine::Texture>(
        fmt::format("{}/{}_face{:02d}", folder, girl ? "girl" : "man", index));
    if (tex) mr->material().mainTexture = tex;
}

void Player::ChangeHand(int index) {
    // An index out of range keeps the hand now shown; a valid one hides them all first, so that
    // one hand at most is visible.
    if (index < 0 || index >= int(hands.size())) return;
    for (auto& h : hands)
        if (h) h->SetActive(false);
    if (hands[size_t(index)]) hands[size_t(index)]->SetActive(true);
    world().log().Info("ChangeHand " + std::to_string(index));
}

// ---- the pad ------------------------------------------------------------------------------------

engine::Vector3 Player::GetCursorPosition() const {
    auto& w = const_cast<Player*>(this)->world();
    const auto& pf = w.platform();
    const auto& in = w.input();
    // Phones read the first finger, the desktop the mouse; both are pixels, taken to GUI units
    // by the same scale so the knob sits under the finger on any screen.
    const engine::Vector2 px =
        pf.IsMobile() && in.touchCount() > 0 ? in.GetTouch(0).position : in.mousePosition();
    engine::Vector2 p{px.x / mResolutionScale.x, px.y / mResolutionScale.y};
    // Moves the origin from the screen's corner to its centre. On a 1280 by 720 screen with a
    // scale of 100, pixel (1280, 360) becomes (6.4, 0). The z is the knob's own, so differences
    // from its rest position stay flat.
    p.x -= float(pf.screenWidth) / 2.0f / mResolutionScale.x;
    p.y -= float(pf.screenHeight) / 2.0f / mResolutionScale.y;
    return engine::Vector3(p.x, p.y, mDefaultShotCursorPos.z);
}

// TrackGesture asks this before it reads the pointer, because GetCursorPosition falls back to the
// mouse on a phone with no finger down.
bool Player::TouchHeld() const {
    auto& w = const_cast<Player*>(this)->world();
    if (w.platform().IsMobile()) return w.input().touchCount() > 0;
    return w.input().GetMouseButton(0);
}

void Player::ButtonDownShotArea(engine::Button&) {
    auto& w = world();
    auto* stage = Stage();
    if (stage) {
        const BallParamType slot = stage->GetCurrentBallType();
        // A special ball with no lives left blocks the drag; the Normal slot is never checked for
        // lives.
        if (slot != BallParamType::Normal && stage->GetBallLife(slot) <= 0) return;
    }
    // From StartShot until the next StartIdle, presses are ignored.
    if (!mShotArea || !mShotArea->CursorSprite() || !mIsWait || mIsWaitThrow) return;
    const engine::Vector3 pointer = GetCursorPosition();
    // The pointer is relative to the screen's centre while the knob's position is not, so the GUI
    // camera's height is added.
    engine::Vector3 offset =
        pointer - mDefaultShotCursorPos + engine::Vector3(0, mShotArea->GuiCameraPos().y, 0);
    w.log().Info("crusorPos " + Str(mDefaultShotCursorPos));
    w.log().Info("touchPos " + Str(pointer));
    w.log().Info("touchPosDiff " + Str(offset));
    const engine::Vector2 half = mShotArea->HalfSize();
    // Guards the two divisions below.
    if (half.x <= 0 || half.y <= 0) return;
    offset.x /= half.x;
    offset.y /= half.y;
    // The press must land near the knob, measured in halves of the pad. With a half size of 2 and
    // a limit of 0.2, a press 0.3 to the side (0.15) is accepted and one at 0.5 (0.25) is refused.
    if (glm::length(engine::Vector2(offset.x, offset.y)) > cursorForceCancel || mIsUpdateOrbitTouch ||
        mTracking)
        return;
    w.log().Info("StartCoroutine UpdateOrbitTouch");
    mIsUpdateOrbitTouch = true;
    mTracking = true;
    // Filling every sample with the knob's position makes the delayed knob start from where it is
    // rather than from zero.
    mCursorHistory.fill(mShotArea->CursorSprite()->position());
}

void Player::Update() {
    if (mTracking) TrackGesture();
    if (mIsWaitThrow) UpdateThrow();
}

void Player::TrackGesture() {
    auto* knobT = mShotArea ? mShotArea->CursorSprite() : nullptr;
    if (!knobT) {
        mTracking = false;
        ResetCursorState();
        return;
    }
    if (!TouchHeld()) {
        mTracking = false;
        // Only a touch locked to Down and still pulled past the threshold throws. The pull is the
        // one from the last tracked frame, so easing the knob back before letting go cancels the
        // shot.
        if (mCursorDirectionDecide == CursorDirection::Down &&
            glm::length(mCursorDirectionForce) > cursorForceCancel)
            ExitShotArea();
        else
            CancelShotArea();
        return;
    }
    // Moves the oldest sample to the end, where it is overwritten; the new front is what drives
    // the knob. The finger's last four frames before release therefore do not affect the shot.
    std::rotate(mCursorHistory.begin(), mCursorHistory.begin() + 1, mCursorHistory.end());
    mCursorHistory.back() = GetCursorPosition() + engine::Vector3(0, mShotArea->GuiCameraPos().y, 0);
    engine::Vector3 knob = mCursorHistory.front();
    ClampCursor(knob);

    const engine::Vector2 half = mShotArea->HalfSize();
    const engine::Vector3 d = knob - mDefaultShotCursorPos;
    mCursorDirectionForceOld = mCursorDirectionForce;
    // Expressed in halves of the pad, so its length is about 1 at the rim: with a half size of 2,
    // a knob 1 unit below rest gives (0, -0.5).
    mCursorDirectionForce = engine::Vector3(half.x > 0 ? d.x / half.x : 0, half.y > 0 ? d.y / half.y : 0, 0);
    knobT->SetPosition(knob);

    float a = std::atan2(d.y, d.x) * engine::kRad2Deg;
    // atan2 returns negative angles below the x axis, while DirectionOfAngle expects 0 to 360:
    // straight down changes from -90 to 270.
    if (a < 0) a += 360.0f;
    // Must come first: it sets the speed the guide shows and the yaw UpdatePosition applies.
    UpdateCursorPlayer(a);
    UpdateShotGuide();
    UpdatePosition();
}

// Keeps the knob inside the circle of half the pad's width around the pad's centre.
void Player::ClampCursor(engine::Vector3& knob) const {
    auto* padBtn = mShotArea->AreaButton();
    if (!padBtn) return;
    const engine::Vector3 c = padBtn->transform().position();
    const engine::Vector2 half = mShotArea->HalfSize();
    const float h = half.x, g = half.y;
    float lx = knob.x - c.x;
    const float ly = knob.y - c.y;
    // The sideways part is cut to the radius before the length is checked, which alters the angle
    // of far drags. With a radius of 2, a knob at (5, 2) is first cut to (2, 2) and then scaled to
    // about (1.41, 1.41).
    if (lx > h) {
        knob.x = c.x + h;
        lx = h;
    } else if (lx < -h) {
        knob.x = c.x - h;
        lx = -h;
    }
    const float len = std::sqrt(lx * lx + ly * ly);
    if (len > h) {
        // A purely vertical pull is limited by half the pad's height instead of half its width.
        if (lx == 0) {
            knob.y = ly > 0 ? c.y + g : c.y - g;
        } else {
            knob.x = c.x + lx / len * h;
            knob.y = c.y + ly / len * h;
        }
    }
}

CursorDirection Player::DirectionOfAngle(float a) {
    // The right sector spans 0 degrees, hence the "or". All bounds are exclusive, so exactly 45,
    // 135, 225 and 315 give None, as does the whole upper sector.
    if (a > CursorAngleRightMin || a < CursorAngleRightMax) return CursorDirection::Right;
    if (a > CursorAngleLeftMin && a < CursorAngleLeftMax) return CursorDirection::Left;
    if (a > CursorAngleDownMin && a < CursorAngleDownMax) return CursorDirection::Down;
    return CursorDirection::None;
}

void Player::UpdateCursorPlayer(float a) {
    const CursorDirection dir = DirectionOfAngle(a);
    const float pull = glm::length(mCursorDirectionForce);
    if (pull > cursorForceCancel) {
        // An upward pull keeps the last direction instead of clearing it.
        if (dir != CursorDirection::None) mCursorDirection = dir;
    } else {
        // Returning the knob near its rest also drops the locked direction, so the same touch can
        // choose again between walking and aiming.
        ResetCursorState();
    }
    // The first clear direction is locked here; mCursorDirection goes on following the knob.
    if (mCursorDirectionDecide == CursorDirection::None && mCursorDirection != CursorDirection::None)
        mCursorDirectionDecide = mCursorDirection;
    if (mCursorDirectionDecide != CursorDirection::Down) return;
    // When an aiming knob swings out of the lower sector, yaw and speed hold their last values.
    if (mCursorDirection == CursorDirection::Down) {
        const float k = shotAngle / CursorAngleAreaSize;
        // Maps the 90 degree lower sector onto a sweep of shotAngle centred on the base yaw. With
        // shotAngle 45, k is 0.5: 270 gives the base, 225 gives base + 22.5 and 315 gives base -
        // 22.5.
        mBallOrbit.y = mBaseRotateAngle - (a - CursorAngleDownMin) * k + k * 45.0f;
        if (shotGuide) shotGuide->SetActive(true);
        mShotSpeed = BallValue("powerRate", DefaultPowerRate) * pull;
    }
}

void Player::UpdateShotGuide() {
    if (!shotGuide || !shotGuide->activeSelf()) return;
    const float rate = BallValue("powerRate", DefaultPowerRate);
    // Divides the ball's rate out again to get the pull: a speed of 7.5 at a rate of 15 gives 0.5.
    const float p = rate > 0 ? mShotSpeed / rate : 0;
    CalcShotGuideScale(p);
    CalcShotGuideColor(p);
}

// The guide's length and colour for a power of `percent` (0..1 of the ball's full power); the
// tutorial shows the guide at set powers through these.
void Player::CalcShotGuideScale(float percent) {
    if (!shotGuide) return;
    // shotGuideMaxScaleZ is the length added at full power, not the final length: with 1.7 and 5,
    // half power gives 4.2 and full power 6.7.
    shotGuide->transform().SetLocalScale(
        engine::Vector3(shotGuideScaleX, 1, shotGuideMinScaleZ + shotGuideMaxScaleZ * percent));
}

void Player::CalcShotGuideColor(float percent) {
    if (!shotGuide) return;
    // Runs from 0 at the cancel threshold to 1 at full power, shifting blue to red: 0.6 with a
    // threshold of 0.2 gives 0.5. The threshold must stay below 1 for the division.
    const float q = engine::mathf::Clamp01((percent - cursorForceCancel) / (1 - cursorForceCancel));
    if (auto* mr = shotGuide->GetComponent<engine::MeshRenderer>()) {
        auto& m = mr->material();
        m.color = engine::Color(q, m.color.g, 1 - q, m.color.a);
    }
}

void Player::UpdatePosition() {
    if (mCursorDirectionDecide == CursorDirection::Left || mCursorDirectionDecide == CursorDirection::Right) {
        // Faces the start direction first, so that right() below is the sideways walk rather than
        // one skewed by the aim; the last line restores the aim.
        SetYaw(transform(), mDefaultRotateAngle);
        const float pull = glm::length(mCursorDirectionForce);
        bool move = false;
        if (!mIsMoveCancel) {
            mMoveMagnitude = std::max(mMoveMagnitude, pull);
            // mMoveMagnitude holds the strongest pull so far, and easing off by more than 0.05
            // stops the walk: after a peak of 0.8, a pull of 0.74 stops it. It resumes once the
            // pull grows from one frame to the next.
            if (pull < mMoveMagnitude - MoveCancelMagnitude) {
                mMoveMagnitude = pull;
                mIsMoveCancel = true;
            } else {
                move = true;
            }
        } else if (pull > glm::length(mCursorDirectionForceOld)) {
            mIsMoveCancel = false;
            move = true;
        }
        if (move) {
            const engine::Vector3 before = transform().localPosition();
            // Only the sign of the pull counts, so the walking speed does not depend on how far
            // the knob is pulled.
            const engine::Vector3 d = transform().right() * engine::mathf::Sign(mCursorDirectionForce.x) *
                                      moveSpeed * world().time().deltaTime;
            if (mController)
                mController->Move(d);
            else
                transform().SetPosition(transform().position() + d);
            auto* stage = Stage();
            const float limit = stage ? stage->PlayerMoveLimit() : 1.0f;
            // A step past the limit is undone whole rather than shortened, so the player may stop
            // slightly inside it.
            if (glm::length(transform().localPosition() - mDefaultPosition) > limit)
                transform().SetLocalPosition(before);
        }
    }
    SetYaw(transform(), mBallOrbit.y);
}

void Player::ExitShotArea() {
    world().log().Info("ExitShotArea");
    mTracking = false;
    const float speed = mShotSpeed;
    ResetCursorState();
    if (shotGuide) shotGuide->SetActive(false);
    ResetCursor();
    // Sent last, so whatever the stage starts finds the gesture already cleared. The aim is not in
    // the vector: it is the player's yaw, which CalcShotPower reads through forward().
    if (auto* stage = Stage()) stage->StartShotPlayer(engine::Vector3(0, 0, speed));
}

// Drops the gesture without telling the stage; the position walked to and the last aim are kept.
void Player::CancelShotArea() {
    world().log().Info("CancelShotArea");
    mTracking = false;
    ResetCursorState();
    ResetCursor();
}

// Also called in the middle of a touch by UpdateCursorPlayer, so it must leave mTracking, the knob
// and the measured pull alone.
void Player::ResetCursorState() {
    if (shotGuide) shotGuide->SetActive(false);
    mCursorDirection = CursorDirection::None;
    mCursorDirectionDecide = CursorDirection::None;
    mIsUpdateOrbitTouch = false;
    mMoveMagnitude = 0;
    mIsMoveCancel = false;
}

void Player::ResetCursor() {
    if (mShotArea && mShotArea->CursorSprite()) mShotArea->CursorSprite()->SetPosition(mDefaultShotCursorPos);
    mCursorDirectionForce = mCursorDirectionForceOld = engine::vec::zero;
}

ENGINE_REGISTER_COMPONENT(Player);

}  // namespace game
