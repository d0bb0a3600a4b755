#pragma once
// DeviceControls: the keyboard and the gamepad on the throw screen, made into the touches a
// finger makes, so the player, the pads and the HUD never know the device. Each frame, after
// every other input has fed it, it moves one virtual finger (touch 0, and the mouse on the
// desktop, as the bot's finger does):
//
//   walk      Left/Right, the left stick sideways: a sideways pull on the throw pad's knob
//   aim       hold Space or Enter: a pull straight down that grows from just past the pad's
//             cancel length to full over powerSeconds; Left/Right turn it across the aiming arc
//             (turnDegrees per second), release throws. The pad's right trigger sets the pull's
//             length (its deepest point), the left stick its angle; letting go throws.
//   spin      during the roll Left/Right (the left stick) flick the spin pad that way, again
//             every flickRepeat seconds while held
//   slots     Tab (pad X) takes the next ball slot, B (pad Y) opens the ball menu, Z (pad Back)
//             the pin overview
//
// A pad unplugged during a gesture takes the finger back to the knob's rest before it lifts,
// so nothing is thrown; the HUD pauses the game on the same loss.
#include <deque>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/input_script.h"
#include "game/controls/virtual_finger.h"

namespace engine {
class GuiCamera;
class Input;
}  // namespace engine

namespace game {

class ShotAreaButton;
class BallSpinController;
class Player;

class DeviceControls final : public engine::ControlFeed {
  public:
    float powerSeconds = 1.2f;  // from the shortest throw to full power, held
    float turnDegrees = 60.0f;  // pull angle per second while Left/Right turn an aim
    float walkPull = 0.6f;      // pull of a walk, pad half-widths
    float flickRepeat = 0.35f;  // seconds between flicks while held
    float stickDeadZone = 0.3f;

    void Feed(engine::World& world, float dt) override;

    // What the finger is doing, for tests and the summary.
    enum class Gesture { None, Walk, Aim, Flick, Cancel };
    Gesture Current() const { return mGesture; }
    float AimPull() const { return mPull; }
    float AimAngle() const { return mAngle; }  // degrees, 270 is straight down

  private:
    struct Step {
        int kind;  // 0 down, 1 move, 2 up
        engine::Vector2 pos;
    };
    void Touch(engine::World& world, int kind, engine::Vector2 pos);
    bool PadOnScreen(engine::World& world, engine::Vector2& knob, engine::Vector2& half);
    bool ReadyToAim(engine::World& world);
    void Lift(engine::World& world);
    void Aiming(engine::World& world, engine::Vector2 knob, engine::Vector2 half, float dt);
    void Rolling(engine::World& world, float dt);
    void NextSlot(engine::World& world);
    void OnAimingScreen(engine::World& world);
    float WalkAxis(const engine::Input& in) const;
    bool AimHeld(const engine::Input& in);

    engine::Ref<ShotAreaButton> mPad;
    engine::Ref<BallSpinController> mSpin;
    Gesture mGesture = Gesture::None;
    VirtualFinger mFinger;
    bool mByPad = false;  // the gesture is the gamepad's
    engine::Vector2 mRest{0, 0};  // the knob's rest on the screen when the gesture began
    std::deque<Step> mSteps;
    float mPull = 0, mAngle = 270, mTriggerPeak = 0;
    int mWalkSign = 0;
    float mFlickTimer = 0;
    int mFlickSign = 0;
};

}  // namespace game
