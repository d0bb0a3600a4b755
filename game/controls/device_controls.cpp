/*
 * Turns key and gamepad state into the strokes of one virtual finger. Feed is the entry point and
 * works in a fixed order: a lost gamepad, queued steps, a walk or aim under way, and last the
 * start of something new. Walk and Aim compute a touch from the current input on each call, while
 * a flick or a cancel queues its steps in mSteps and Feed plays one per call. Pulls are measured
 * from mRest, taken when the gesture began, because the knob itself moves with the finger.
 */
#include "game/controls/device_controls.h"

#include "game/controls/virtual_finger.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_camera.h"
#include "engine/input/input.h"
#include "engine/platform/app.h"
#include "game/actors/ball.h"
#include "game/actors/ball_spin_controller.h"
#include "game/actors/player.h"
#include "game/hud/in_game_gui_manager.h"
#include "game/hud/shot_area_button.h"
#include "game/menus/ball_select_menu.h"
#include "game/stage/stage_flow_base.h"

namespace game {

using engine::Vector2;

namespace {

engine::GuiCamera* GuiCam(engine::World& world) {
    engine::GameObject* o = world.Find("GUICamera");
    return o ? o->GetComponent<engine::GuiCamera>() : nullptr;
}

void SetUp(engine::World& world, const engine::AppOptions&) {
    world.Add<engine::ControlFeed>(std::make_unique<DeviceControls>());
}
// The comma expression runs the registration during static initialisation; the constant exists
// only for that side effect.
const bool kRegistered = (engine::RegisterWorldSetup(&SetUp), true);

}  // namespace

void DeviceControls::Touch(engine::World& world, int kind, Vector2 pos) { mFinger.Touch(world, kind, pos); }

bool DeviceControls::PadOnScreen(engine::World& world, Vector2& knob, Vector2& half) {
    return ThrowPadOnScreen(world, mPad, knob, half);
}

// A missing stage or player means not ready, but a missing ball or HUD does not block aiming.
bool DeviceControls::ReadyToAim(engine::World& world) {
    auto* stage = StageFlowBase::Instance(world);
    if (!stage || stage->IsGameClear() || stage->IsGameOver() || stage->IsResult()) return false;
    auto* player = dynamic_cast<Player*>(stage->Player());
    auto* ball = dynamic_cast<Ball*>(stage->Ball());
    if (!player || (ball && ball->IsShoted())) return false;
    if (!player->IsWait() || player->IsUpdateOrbitTouch() || player->IsWaitingRelease()) return false;
    if (!stage->GetIsPlayerCameraActive()) return false;
    auto* hud = InGameGUIManager::Instance(world);
    return !hud || hud->IsAiming();
}

// Returns exactly -1, 0 or 1, so Feed can compare it with mWalkSign. Keys win over the stick; both
// keys together cancel out and let the stick decide.
float DeviceControls::WalkAxis(const engine::Input& in) const {
    float keys = (in.GetKey("right") ? 1.0f : 0.0f) - (in.GetKey("left") ? 1.0f : 0.0f);
    if (keys != 0) return keys;
    float x = in.GetPadAxis("leftx");
    return std::abs(x) > stickDeadZone ? (x > 0 ? 1.0f : -1.0f) : 0.0f;
}

bool DeviceControls::AimHeld(const engine::Input& in) {
    return in.GetKey("space") || in.GetKey("return") || in.GetKey("keypad enter");
}

// Ends the gesture where the finger last was. With the finger already up it sends no touch and
// only resets the state.
void DeviceControls::Lift(engine::World& world) {
    if (mFinger.down) Touch(world, 2, mFinger.at);
    mGesture = Gesture::None;
    mByPad = false;
    mWalkSign = 0;
}

void DeviceControls::NextSlot(engine::World& world) {
    auto* stage = StageFlowBase::Instance(world);
    auto* hud = InGameGUIManager::Instance(world);
    auto* menu = hud ? dynamic_cast<BallSelectMenu*>(hud->ballSelectMenu.get()) : nullptr;
    if (!stage || !menu) return;
    // What a touch on the next slot's icon in the ball menu calls.
    switch (stage->GetCurrentBallType()) {
        case BallParamType::Normal:
            menu->ChangePowerBall();
            break;
        case BallParamType::Power:
            menu->ChangeAimBall();
            break;
        // Any type other than Normal and Power goes back to the normal ball, which closes the
        // cycle.
        default:
            menu->ChangeNormalBall();
            break;
    }
}

void DeviceControls::OnAimingScreen(engine::World& world) {
    engine::Input& in = world.input();
    auto* hud = InGameGUIManager::Instance(world);
    if (in.GetKeyDown("tab") || in.GetPadButtonDown("x")) NextSlot(world);
    if (!hud) return;
    if (in.GetKeyDown("b") || in.GetPadButtonDown("y"))
        hud->ShowBallSelectMenu();
    else if (in.GetKeyDown("z") || in.GetPadButtonDown("back"))
        hud->ShowPinZoom();
}

void DeviceControls::Aiming(engine::World& world, Vector2 knob, Vector2 half, float dt) {
    engine::Input& in = world.input();
    auto* stage = StageFlowBase::Instance(world);
    auto* player = stage ? dynamic_cast<Player*>(stage->Player()) : nullptr;
    // The pull starts 0.05 beyond the cancel length: 0.2 gives 0.25. The cap at 1 keeps the range
    // up to full power from turning negative.
    const float shortest = std::min((player ? player->cursorForceCancel : 0.2f) + 0.05f, 1.0f);
    // A long frame counts as 0.1 s at most, so a hitch cannot make the pull or the angle jump far.
    dt = std::min(dt, 0.1f);
    bool release;
    if (mByPad) {
        const float t = in.GetPadAxis("righttrigger");
        // Keeping the peak stops the pull from shrinking while the trigger springs back. With a
        // peak of 0.8, letting go is noticed below 0.55, and the throw keeps the length of 0.8.
        mTriggerPeak = std::max(mTriggerPeak, t);
        mPull = shortest + (1.0f - shortest) * mTriggerPeak;
        // Full left gives 315 degrees and full right 225, with 270 straight down.
        mAngle = 270.0f - 45.0f * std::clamp(in.GetPadAxis("leftx"), -1.0f, 1.0f);
        // Letting go: the trigger springs back from its deepest point.
        release = t < 0.05f || t < mTriggerPeak - 0.25f;
    } else {
        // With a shortest pull of 0.25 and powerSeconds of 1.2, holding for 0.6 s reaches 0.25 +
        // 0.75 * 0.5 = 0.625. The floor of 0.01 prevents a division by zero.
        mPull = std::min(1.0f, mPull + (1.0f - shortest) * dt / std::max(powerSeconds, 0.01f));
        // Right sends the ball to the right: a pull towards the lower left, as on the pad.
        if (in.GetKey("right")) mAngle -= turnDegrees * dt;
        if (in.GetKey("left")) mAngle += turnDegrees * dt;
        mAngle = std::clamp(mAngle, 226.0f, 314.0f);
        release = !AimHeld(in);
    }
    const float a = mAngle * engine::kDeg2Rad;
    // Each axis is scaled by its own half size. At 270 degrees the finger lands half.y * mPull
    // below the rest, as screen y points up.
    const Vector2 at = knob + Vector2(std::cos(a) * half.x, std::sin(a) * half.y) * mPull;
    if (release) {
        // Lift raises the finger at its last position, so it must first be moved to this frame's
        // aim.
        Touch(world, 1, at);
        Lift(world);
    } else {
        Touch(world, 1, at);
    }
}

void DeviceControls::Rolling(engine::World& world, float dt) {
    engine::Input& in = world.input();
    if (!mSpin) mSpin = world.FindObjectOfType<BallSpinController>(true);
    auto* spin = mSpin.get();
    auto* cam = GuiCam(world);
    mFlickTimer -= std::min(dt, 0.1f);
    int sign = (in.GetKey("right") ? 1 : 0) - (in.GetKey("left") ? 1 : 0);
    if (sign == 0) {
        const float x = in.GetPadAxis("leftx");
        sign = x > 0.5f ? 1 : x < -0.5f ? -1 : 0;
    }
    if (sign == 0 || !spin || !cam || !spin->spinController || !spin->spinController->activeInHierarchy()) {
        // Forgetting the direction lets the next press flick at once instead of waiting for the
        // timer.
        mFlickSign = 0;
        return;
    }
    // Only a held direction waits for the timer; a reversed one flicks immediately.
    if (sign == mFlickSign && mFlickTimer > 0) return;
    mFlickSign = sign;
    mFlickTimer = flickRepeat;
    // A quick sideways stroke across the pad's middle, as a thumb flicks it.
    const Vector2 centre = cam->GuiToScreen(spin->spinController->transform().position());
    // At a pixel scale of 2 the stroke is 80 pixels long. To the right it goes down 40 left of the
    // centre, moves to -20, 0 and +20, and lifts at +40.
    const float len = 40.0f * cam->PixelScale();
    const Vector2 from = centre - Vector2(float(sign) * len * 0.5f, 0);
    constexpr int kFrames = 4;
    Touch(world, 0, from);
    for (int i = 1; i <= kFrames; ++i) mSteps.push_back({i < kFrames ? 1 : 2, from + Vector2(float(sign) * len * float(i) / kFrames, 0)});
    mGesture = Gesture::Flick;
}

void DeviceControls::Feed(engine::World& world, float dt) {
    engine::Input& in = world.input();
    if (in.GamepadLost() && mByPad && mFinger.down) {
        // Back to the knob's rest and held there until the knob, which trails the finger, is
        // home: a release there throws nothing.
        mSteps.clear();
        // Six moves and a lift take seven calls, the first of them this one. Clearing mByPad keeps
        // a loss that is still reported from starting the sequence again.
        for (int i = 0; i < 6; ++i) mSteps.push_back({1, mRest});
        mSteps.push_back({2, mRest});
        mGesture = Gesture::Cancel;
        mByPad = false;
    }
    // Queued steps own the finger until they run out, so no input is read for a new gesture in
    // between.
    if (!mSteps.empty()) {
        Step s = mSteps.front();
        mSteps.pop_front();
        Touch(world, s.kind, s.pos);
        if (mSteps.empty()) mGesture = Gesture::None;
        return;
    }
    Vector2 knob, half;
    const bool padShown = PadOnScreen(world, knob, half);
    if (mGesture == Gesture::Walk || mGesture == Gesture::Aim) {
        if (!padShown) {
            Lift(world);  // the screen changed under the finger
            return;
        }
        // The knob follows the finger: the gesture is measured from where it rested.
        if (mGesture == Gesture::Aim) {
            Aiming(world, mRest, half, dt);
            return;
        }
        const float sign = WalkAxis(in);
        // Aiming, stopping or reversing ends the walk. The new gesture starts on a later call,
        // after the lift has been sent.
        if (AimHeld(in) || in.GetPadAxis("righttrigger") > 0.1f || int(sign) != mWalkSign) {
            Lift(world);
            return;
        }
        Touch(world, 1, mRest + Vector2(float(mWalkSign) * walkPull * half.x, 0));
        return;
    }
    if (!padShown || !ReadyToAim(world)) {
        Rolling(world, dt);
        return;
    }
    if (in.GetMouseButton(0) || in.touchCount() > 0) return;  // a finger or the mouse is on it
    OnAimingScreen(world);
    // The call above may have opened a menu or changed the ball, so readiness is checked again
    // before the finger goes down.
    if (!ReadyToAim(world)) return;
    // A key must go down in this very frame, so one still held from the last throw does not start
    // another. The trigger only has to be past 0.1.
    const bool keyAim = AimHeld(in) && (in.GetKeyDown("space") || in.GetKeyDown("return") || in.GetKeyDown("keypad enter"));
    const bool padAim = in.GetPadAxis("righttrigger") > 0.1f;
    if (keyAim || padAim) {
        auto* stage = StageFlowBase::Instance(world);
        auto* player = stage ? dynamic_cast<Player*>(stage->Player()) : nullptr;
        mByPad = padAim && !keyAim;
        mTriggerPeak = 0;
        mPull = std::min((player ? player->cursorForceCancel : 0.2f) + 0.05f, 1.0f);
        mAngle = 270;
        mGesture = Gesture::Aim;
        mRest = knob;
        // The finger goes down on the knob without any pull; Aiming moves it from the next call
        // on.
        Touch(world, 0, knob);
        return;
    }
    const float sign = WalkAxis(in);
    if (sign != 0) {
        mWalkSign = int(sign);
        // Equal key states mean the direction came from the stick, so the walk belongs to the
        // gamepad.
        mByPad = in.GetKey("left") == in.GetKey("right");
        mGesture = Gesture::Walk;
        mRest = knob;
        Touch(world, 0, knob);
    }
}

}  // namespace game
