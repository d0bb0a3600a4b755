#pragma once
// BotPlayer: plays a stage through the same input a person uses. Each frame, before the frame
// runs, it looks at what a player can see (the character waiting at the start, the start
// direction, the standing pins, the rolling ball) and moves its finger: a drag on the throw pad's
// knob to aim and set the power, sideways walks to line up a spare, flicks on the spin pad to
// steer a ball that drifts. It never calls a game operation to throw or score.
//
// Seeded: the same seed and skill give the same gestures. Skill 0..1 scales the aim and power
// scatter, how often and how well it steers, and how fast it learns its release offset.
#include <deque>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/input/input_script.h"
#include "game/bot/bot_screen_tapper.h"
#include "game/bot/bot_sight.h"
#include "game/bot/bot_tutorial.h"

namespace engine {
class GameObject;
class GuiCamera;
}  // namespace engine

namespace game {

class StageFlowBase;
class ResultGUIManager;
class Player;
class ShotAreaButton;
class BallSpinController;

class BotPlayer final : public engine::InputFeed {
  public:
    BotPlayer(uint32_t seed, float skill);

    void Feed(engine::World& world, float dt) override;

    // After the stage has ended, game seconds to wait (banners, star rank) before asking to quit.
    float quitDelay = 6.0f;
    // False when the menu bot takes the run on through the result to the next course.
    bool quitAfterStage = true;
    bool StageEnded() const { return mPhase == Phase::Ended; }

    // How it goes through the tutorial (told to skip it or not).
    BotTutorial& Tutorial() { return mTutorial; }

    int ThrowsMade() const { return mThrows; }
    int FlicksMade() const { return mFlicks; }
    int WalksMade() const { return mWalks; }

  private:
    enum class Phase { Watch, Think, Gesture, Rolling, Ended };
    struct FingerStep {
        int kind;             // 0 down, 1 move, 2 up
        engine::Vector2 pos;  // screen pixels, origin bottom-left, y up
    };

    void Touch(engine::World& world, int kind, engine::Vector2 pos);
    static bool LeavesResult(const ResultGUIManager& result, const std::string& pressed);
    bool ReadyToThrow(engine::World& world);
    void PlanTurn(engine::World& world);
    void QueueDrag(engine::Vector2 from, engine::Vector2 to, int moveFrames, int holdFrames);
    void WatchBall(engine::World& world, float dt);
    void LearnFromThrow(engine::World& world);
    // Where to send the ball, timed for the islands that move; `live` is the set of the nearest
    // standing pin, `standing` the pins standing in all. False when the moment is not right yet
    // (an island is out of line).
    bool ChooseTarget(const engine::Vector3& hand, const engine::Vector3& dir, engine::Vector3& target,
                      const PinGroup*& live, int& standing, bool& timed);
    // Seconds from the decision until the ball has come `distance` along the throw.
    float ArrivalTime(float distance) const;
    bool Hurried(engine::World& world);  // a clock runs down: no time to dawdle
    // The knob's rest point on the screen and the pad's half size in pixels.
    bool PadOnScreen(engine::World& world, engine::Vector2& knob, engine::Vector2& half);
    float Gauss();
    // The scene objects it looks at, found once and kept while they live.
    StageFlowBase* Stage(engine::World& world);
    ShotAreaButton* Pad(engine::World& world);
    engine::GuiCamera* GuiCam(engine::World& world);
    BallSpinController* Spin(engine::World& world);

    engine::Random mRandom;
    float mSkill;
    Phase mPhase = Phase::Watch;
    std::deque<FingerStep> mSteps;  // one per frame
    bool mFingerDown = false;
    engine::Vector2 mFingerPos{0, 0};

    engine::Ref<StageFlowBase> mStage;
    engine::Ref<ShotAreaButton> mPad;
    engine::Ref<engine::GuiCamera> mGuiCam;
    engine::Ref<BallSpinController> mSpin;
    float mWaitTimer = 0;  // game seconds left before the next decision
    float mEndTimer = -1;
    int mWalkTries = 0;

    // The throw in flight.
    bool mThrowPending = false;  // a throw gesture was released, the ball has not left yet
    engine::Vector3 mAimTarget{0, 0, 0};
    engine::Vector3 mAimFrom{0, 0, 0};
    engine::Vector3 mLaneDir{0, 0, 1};
    float mPinLine = 0;     // distance along the start direction to the nearest standing pin row
    float mSeenOffset = 0;  // sideways miss of the ball at the pins, last seen
    bool mSawBallAtPins = false;
    engine::Vector3 mLastBall{0, 0, 0};
    bool mHaveLastBall = false;
    float mFlickCooldown = 0;
    float mDrift = 0, mDriftBend = 0;  // sideways speed and its change, as seen
    bool mHaveDrift = false;
    int mFlicksThisThrow = 0;

    // What it learned: the ball leaves the hand this far to the side of where it aimed; it left
    // this long after the decision and then went this fast; a throw that fell short asks for more
    // power next time.
    float mReleaseBias = 0;
    int mBiasSamples = 0;
    float mLatency = 0.9f;
    float mBallSpeed = 7.0f;
    float mPullBoost = 0;

    // What it sees of the course, and the clock of its own look.
    BotSight mSight;
    float mClock = 0;
    float mPlannedAt = 0, mReleasedAt = -1;
    float mReach = 0;        // furthest the ball has come along the throw
    float mLastOff = 0;      // and how far to the side of the target it was last seen
    float mMoverWait = 0;    // seconds waited for an island to come into line
    std::vector<PinGroup> mSets;  // the sets seen at the decision (ChooseTarget points into it)

    int mThrows = 0, mFlicks = 0, mWalks = 0;

    // The screens before and after the throws.
    BotScreenTapper mScreens;
    BotTutorial mTutorial;
    static constexpr float kMaxResultWait = 30.0f;  // game seconds after the end before giving up on a result screen
    float mResultWait = 0;
};

}  // namespace game
