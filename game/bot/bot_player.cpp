#include "game/bot/bot_player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/world.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_camera.h"
#include "engine/input/input.h"
#include "game/actors/ball.h"
#include "game/actors/ball_spin_controller.h"
#include "game/actors/pin.h"
#include "game/actors/player.h"
#include "game/controls/virtual_finger.h"
#include "game/hud/in_game_gui_manager.h"
#include "game/hud/result_gui_manager.h"
#include "game/hud/shot_area_button.h"
#include "game/stage/stage_flow_base.h"
#include "game/tutorial/tutorial_gui_manager.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {

float WrapDegrees(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}

Vector3 Flat(Vector3 v) {
    return {v.x, 0.0f, v.z};
}

// Which way a sideways flick on the spin pad pushes the ball: +1 when a flick to the right of the
// screen curves the ball to the right of the throw.
constexpr float kFlickSign = 1.0f;

}  // namespace

BotPlayer::BotPlayer(uint32_t seed, float skill)
    : mRandom(seed ^ 0x9e3779b9u), mSkill(std::clamp(skill, 0.0f, 1.0f)) {}

float BotPlayer::Gauss() {
    // Box-Muller on the bot's own generator, so the game's random draws are not disturbed.
    float u1 = std::max(mRandom.value(), 1e-6f), u2 = mRandom.value();
    return std::sqrt(-2.0f * std::log(u1)) * std::cos(2.0f * float(M_PI) * u2);
}

void BotPlayer::Touch(engine::World& world, int kind, Vector2 pos) {
    VirtualFinger finger;
    finger.Touch(world, kind, pos);
    mFingerDown = finger.down;
    mFingerPos = finger.at;
}

void BotPlayer::QueueDrag(Vector2 from, Vector2 to, int moveFrames, int holdFrames) {
    mSteps.push_back({0, from});
    for (int i = 1; i <= moveFrames; ++i) {
        float f = float(i) / float(moveFrames);
        mSteps.push_back({1, from + (to - from) * f});
    }
    for (int i = 0; i < holdFrames; ++i) mSteps.push_back({1, to});
    mSteps.push_back({2, to});
}

StageFlowBase* BotPlayer::Stage(engine::World& world) {
    if (!mStage) mStage = world.FindObjectOfType<StageFlowBase>();
    return mStage.get();
}

ShotAreaButton* BotPlayer::Pad(engine::World& world) {
    if (!mPad) mPad = world.FindObjectOfType<ShotAreaButton>(true);
    return mPad.get();
}

engine::GuiCamera* BotPlayer::GuiCam(engine::World& world) {
    if (!mGuiCam) {
        engine::GameObject* camObj = world.Find("GUICamera");
        if (camObj) mGuiCam = camObj->GetComponent<engine::GuiCamera>();
    }
    return mGuiCam.get();
}

BallSpinController* BotPlayer::Spin(engine::World& world) {
    if (!mSpin) mSpin = world.FindObjectOfType<BallSpinController>(true);
    return mSpin.get();
}

bool BotPlayer::PadOnScreen(engine::World& world, Vector2& knob, Vector2& half) {
    return ThrowPadOnScreen(world, mPad, knob, half);
}

bool BotPlayer::ReadyToThrow(engine::World& world) {
    auto* stage = Stage(world);
    if (!stage || stage->IsGameClear() || stage->IsGameOver() || stage->IsResult()) return false;
    auto* player = dynamic_cast<Player*>(stage->Player());
    auto* ball = dynamic_cast<Ball*>(stage->Ball());
    if (!player || !ball || ball->IsShoted()) return false;
    if (!player->IsWait() || player->IsUpdateOrbitTouch() || player->IsWaitingRelease()) return false;
    if (!stage->GetIsPlayerCameraActive()) return false;
    // A person waits for the aiming screen (after the ready/go start, with no menu up).
    if (auto* hud = world.FindObjectOfType<InGameGUIManager>(); hud && hud->mainGUI && !hud->IsAiming()) return false;
    Vector2 knob, half;
    return PadOnScreen(world, knob, half);
}

bool BotPlayer::LeavesResult(const ResultGUIManager& result, const std::string& pressed) {
    // What a player reads off the screen: no bonus, release or notice window will come up after this.
    if (pressed == "NextAchievement") return result.LastAchievementShown();
    if (result.AchievementsPending()) return false;
    if (pressed == "CloseUnlock") return true;
    if (pressed == "CloseBonus") return !result.IsUnlock();
    if (pressed == "PressedOK") return result.IsWindowEnd() || (!result.IsBonus() && !result.IsUnlock());
    return false;
}

void BotPlayer::Feed(engine::World& world, float dt) {
    const float gameDt = std::min(dt, world.time().maximumDeltaTime) * world.time().timeScale;
    mClock += gameDt;
    mSight.Watch(world, gameDt);

    // A gesture in progress plays one step per frame, whatever else happens.
    if (!mSteps.empty()) {
        FingerStep s = mSteps.front();
        mSteps.pop_front();
        Touch(world, s.kind, s.pos);
        if (mPhase == Phase::Rolling) WatchBall(world, gameDt);
        return;
    }

    auto* stage = Stage(world);
    if (!stage) return;

    // The tutorial's windows are read and touched first; its practice throw is an ordinary turn.
    if (mTutorial.Feed(world, gameDt, [this, &world](int kind, Vector2 pos) { Touch(world, kind, pos); })) return;

    // The mission card and the result screen's buttons are tapped as a person taps them.
    const bool tapping = mScreens.Feed(world, gameDt, [this, &world](int kind, Vector2 pos) { Touch(world, kind, pos); });

    if (stage->IsGameClear() || stage->IsGameOver()) {
        if (mFingerDown && !tapping) Touch(world, 2, mFingerPos);
        if (mPhase != Phase::Ended) {
            mPhase = Phase::Ended;
            mEndTimer = quitDelay;
            mResultWait = 0;
            world.log().Infof("bot: the stage has ended after {} throws (score {})", mThrows, stage->Score());
        }
        // A clear pressed through its result screen is the end of the run: the press that leaves
        // is handled in this frame, and the run stops before the next stage starts, so the stage's
        // figures stay in the summary (the saves already hold what the result paid).
        auto* result = world.FindObjectOfType<ResultGUIManager>(true);
        if (result && stage->IsGameClear() && mScreens.ReleasedThisFrame() && LeavesResult(*result, mScreens.LastPressed()) &&
            quitAfterStage) {
            world.log().Info("bot: leaving the result screen");
            world.RequestQuit();
            return;
        }
        // It waits for the result screen (banners, the star rank take a while) and while there is
        // something to press; with nothing left for a while, it stops.
        mResultWait += gameDt;
        const bool resultPending = result && !result->IsOpen() && mResultWait < kMaxResultWait;
        if (tapping || resultPending) {
            mEndTimer = quitDelay;
            return;
        }
        mEndTimer -= gameDt;
        // A practice throw's clear moves the tutorial on: the run goes on with it.
        if (mEndTimer <= 0 && quitAfterStage && !world.FindObjectOfType<TutorialGUIManager>()) world.RequestQuit();
        return;
    }
    if (tapping) return;

    switch (mPhase) {
        case Phase::Watch:
        case Phase::Ended:
            if (ReadyToThrow(world)) {
                mPhase = Phase::Think;
                mMoverWait = 0;
                // A person takes a moment to look before touching the pad, less with a clock running.
                mWaitTimer = Hurried(world) ? 0.15f + mRandom.value() * 0.2f
                                            : 0.5f + mRandom.value() * (0.4f + 0.6f * (1.0f - mSkill));
            }
            break;
        case Phase::Think:
            if (!ReadyToThrow(world)) {
                mPhase = Phase::Watch;
                break;
            }
            mWaitTimer -= gameDt;
            if (mWaitTimer <= 0) PlanTurn(world);
            break;
        case Phase::Gesture:
            // A walk ended: look again.
            mPhase = Phase::Think;
            mWaitTimer = 0.25f;
            break;
        case Phase::Rolling:
            WatchBall(world, gameDt);
            if (ReadyToThrow(world)) {
                LearnFromThrow(world);
                mPhase = Phase::Think;
                mWalkTries = 0;
                mMoverWait = 0;
                mWaitTimer = Hurried(world) ? 0.1f : 0.5f + mRandom.value() * 0.5f;
            }
            break;
    }
}

bool BotPlayer::Hurried(engine::World& world) {
    auto* stage = Stage(world);
    return stage && stage->GetLimitType() == LimitType::Time;
}

float BotPlayer::ArrivalTime(float distance) const {
    return mLatency + std::max(distance, 0.0f) / std::max(mBallSpeed, 1.0f);
}

bool BotPlayer::ChooseTarget(const Vector3& hand, const Vector3& dir, Vector3& target, const PinGroup*& live,
                             int& standing, bool& timed) {
    timed = false;
    live = nullptr;
    // What a player sees from the start: the standing pins of every set as one field. The pocket
    // beside the head pin of a full rack, else the front of what is left, leaning towards its middle.
    Vector3 centre(0);
    int count = 0;
    float nearest = 1e9f;
    for (const PinGroup& g : mSets) {
        centre += g.centre * float(g.standing);
        count += g.standing;
        const float along = glm::dot(g.front - hand, dir);
        if (along < nearest) nearest = along, live = &g;
    }
    centre /= float(std::max(count, 1));
    const Vector3 right{dir.z, 0, -dir.x};
    standing = count;
    target = count >= 10 ? live->front + right * 0.06f : live->front * 0.5f + centre * 0.5f;

    // Pins on a moving island: aim where they will be when the ball reaches the island's stop
    // sphere (the island halts there and the pins wait).
    // Only motion across the throw matters: an island coming or going meets the ball anyway.
    auto crossing = [&](const BotSight::Mover& m) { return std::abs(glm::dot(m.vel, right)) > 0.1f; };
    const BotSight::Mover* carrier = mSight.Carrier(live->set);
    if (carrier && crossing(*carrier)) {
        const float d = glm::dot(Flat(carrier->pos - hand), dir) - carrier->radius * 0.8f;
        Vector3 at;
        if (!mSight.Predict(*carrier, ArrivalTime(d), at)) return false;
        target += right * glm::dot(at - carrier->pos, right);
        timed = true;
    }
    // An island on the way (a bridge over a gap): throw when it will be on the ball's line.
    const float dist = glm::dot(Flat(target - hand), dir);
    const Vector3 line = glm::normalize(Flat(target - hand) + Vector3(0, 0, 1e-6f));
    const Vector3 across{line.z, 0, -line.x};
    for (const BotSight::Mover& m : mSight.Movers()) {
        if (&m == carrier || !crossing(m)) continue;
        const float d = glm::dot(Flat(m.pos - hand), dir);
        if (d <= 0 || d >= dist) continue;
        // Wide enough to be under the ball wherever it has been seen: no need to wait for it.
        const float room = std::max(0.2f, m.halfWidth - 0.3f);
        if (std::max(std::abs(glm::dot(Flat(m.lo - hand), across)), std::abs(glm::dot(Flat(m.hi - hand), across))) < room)
            continue;
        Vector3 at;
        if (!mSight.Predict(m, ArrivalTime(d - m.radius * 0.8f), at)) return false;
        if (std::abs(glm::dot(Flat(at - hand), across)) > room) return false;
        timed = true;
    }
    return true;
}

void BotPlayer::PlanTurn(engine::World& world) {
    auto* stage = Stage(world);
    auto* player = stage ? dynamic_cast<Player*>(stage->Player()) : nullptr;
    Vector2 knob, half;
    if (!player || !PadOnScreen(world, knob, half)) {
        mPhase = Phase::Watch;
        return;
    }
    const float base = stage->StartDirection().y;
    const float rad = base * engine::kDeg2Rad;
    const Vector3 dir{std::sin(rad), 0, std::cos(rad)};
    const Vector3 right{std::cos(rad), 0, -std::sin(rad)};
    const Vector3 hand = stage->BallPosition();
    const Vector3 feet = player->transform().position();
    const float arc = std::max(player->ShotAngle(), 1.0f);

    mSets = mSight.StandingSets(world, hand, dir);
    if (mSets.empty()) {
        mPhase = Phase::Watch;
        return;
    }
    Vector3 target;
    const PinGroup* live = nullptr;
    bool timed = false;
    // Waiting for an island to come round; not for ever, and not long with a clock running.
    const float patience = Hurried(world) ? 8.0f : 25.0f;
    int count = 0;
    if (!ChooseTarget(hand, dir, target, live, count, timed) && mMoverWait < patience) {
        mMoverWait += 1.0f / 30.0f;
        mWaitTimer = 1.0f / 30.0f;
        return;
    }
    // A spare far to one side is easier from a step towards it.
    const float side = glm::dot(Flat(target - feet), right);
    const float fromStart = glm::dot(Flat(feet - stage->StartPosition()), right);
    const float limit = stage->PlayerMoveLimit() - 0.1f;
    if (count < 10 && !timed && !Hurried(world) && mSkill > 0.3f && mWalkTries < 2 && std::abs(side) > 0.2f &&
        limit > 0.1f) {
        const float want = std::clamp(fromStart + side * 0.7f, -limit, limit);
        const float step = want - fromStart;
        if (std::abs(step) > 0.08f) {
            ++mWalkTries;
            ++mWalks;
            const float speed = std::max(player->MoveSpeed(), 0.1f);
            // The knob trails the finger by a few frames; the walk runs while the pull holds.
            int holdFrames = int(std::round(std::abs(step) / speed / std::max(1e-3f, 1.0f / 60.0f))) + 2;
            holdFrames = std::clamp(holdFrames, 1, 240);
            const float s = step > 0 ? 1.0f : -1.0f;
            QueueDrag(knob, knob + Vector2(s * 0.55f * half.x, 0), 3, holdFrames);
            mPhase = Phase::Gesture;
            return;
        }
    }

    // Aim from the ball in the hand, corrected by the offset learned from earlier throws.
    const Vector3 aimAt = target - right * mReleaseBias;
    const Vector3 to = Flat(aimAt - hand);
    const float yaw = std::atan2(to.x, to.z) * engine::kRad2Deg;
    const float aimScatter = 0.3f + 2.2f * (1.0f - mSkill);
    float delta = WrapDegrees(yaw - base) + Gauss() * aimScatter;
    delta = std::clamp(delta, -arc / 2 + 0.5f, arc / 2 - 0.5f);
    const float a = (270.0f - delta * 90.0f / arc) * engine::kDeg2Rad;
    // About four fifths of the pad, more after throws that fell short.
    const float reach = 0.8f + mPullBoost;
    const float pull = std::clamp(reach + Gauss() * (0.03f + 0.12f * (1.0f - mSkill)), 0.45f, 0.97f);
    const Vector2 pullTo = knob + Vector2(std::cos(a) * half.x, std::sin(a) * half.y) * pull;
    QueueDrag(knob, pullTo, 10, 8);

    mAimTarget = target;
    mAimFrom = hand;
    mLaneDir = dir;
    mPinLine = glm::dot(Flat(target - hand), dir);
    mSawBallAtPins = false;
    mHaveLastBall = false;
    mHaveDrift = false;
    mDriftBend = 0;
    mFlicksThisThrow = 0;
    mFlickCooldown = 0.4f;
    mPlannedAt = mClock;
    mReleasedAt = -1;
    mReach = 0;
    mPhase = Phase::Rolling;
    ++mThrows;
    if (timed) world.log().Infof("bot: throw {} timed for a moving island", mThrows);
}

void BotPlayer::WatchBall(engine::World& world, float dt) {
    auto* stage = Stage(world);
    auto* ball = stage ? dynamic_cast<Ball*>(stage->Ball()) : nullptr;
    if (!ball || !ball->IsShoted()) return;
    const Vector3 b = ball->transform().position();
    if (mReleasedAt < 0) {
        mReleasedAt = mClock;
        mLatency = mLatency * 0.5f + (mReleasedAt - mPlannedAt) * 0.5f;
    }
    mReach = std::max(mReach, glm::dot(Flat(b - mAimFrom), mLaneDir));
    const Vector3 right{mLaneDir.z, 0, -mLaneDir.x};
    Vector3 v{0, 0, 0};
    if (mHaveLastBall && dt > 0) v = (b - mLastBall) / dt;
    mLastBall = b;
    mHaveLastBall = true;
    mFlickCooldown -= dt;

    const float left = glm::dot(Flat(mAimTarget - b), mLaneDir);  // still to go to the pins
    const float off = glm::dot(Flat(b - mAimTarget), right);
    mLastOff = off;
    if (!mSawBallAtPins && left <= 0.05f && glm::dot(Flat(b - mAimFrom), mLaneDir) > 1.0f) {
        mSawBallAtPins = true;
        mSeenOffset = off;
        if (mReleasedAt >= 0 && mClock - mReleasedAt > 0.2f)
            mBallSpeed = mBallSpeed * 0.5f + mPinLine / (mClock - mReleasedAt) * 0.5f;
    }
    if (!mSteps.empty() || mFingerDown) return;

    // Steer a drifting ball with a sideways flick on the spin pad, as long as there is room.
    auto* spin = Spin(world);
    if (!spin || !spin->spinController || !spin->spinController->activeInHierarchy()) return;
    const float ahead = glm::dot(Flat(v), mLaneDir);
    const float across = glm::dot(Flat(v), right);
    // The eye follows the drift and how it bends: a curve still building needs no second flick.
    if (mHaveDrift && dt > 0) mDriftBend = mDriftBend * 0.8f + (across - mDrift) / dt * 0.2f;
    mDrift = across;
    mHaveDrift = true;
    if (ahead < 0.5f || left < 1.2f || mFlickCooldown > 0) return;
    const int maxFlicks = 1 + int(std::round(mSkill * 4.0f));
    if (mFlicksThisThrow >= maxFlicks) return;
    const float t = left / ahead;
    const float predicted = off + across * t + 0.5f * mDriftBend * t * t;
    const float tolerance = 0.04f + 0.12f * (1.0f - mSkill);
    if (std::abs(predicted) < tolerance) return;
    mFlickCooldown = 0.45f + 0.35f * (1.0f - mSkill);
    if (mRandom.value() > 0.35f + 0.65f * mSkill) return;  // missed the moment

    auto* cam = GuiCam(world);
    if (!cam) return;
    const Vector2 centre = cam->GuiToScreen(spin->spinController->transform().position());
    const float s = (predicted > 0 ? -1.0f : 1.0f) * kFlickSign;
    const float len = 40.0f * cam->PixelScale();
    const float wobble = Gauss() * 0.25f * (1.0f - 0.7f * mSkill);
    const Vector2 from = centre - Vector2(s * len * 0.5f, 0);
    const Vector2 to = centre + Vector2(s * len * 0.5f, wobble * len);
    QueueDrag(from, to, 4, 0);
    ++mFlicksThisThrow;
    ++mFlicks;
}

void BotPlayer::LearnFromThrow(engine::World& world) {
    if (!mSawBallAtPins) {
        // Short of the pins and not off to a side: more power next time.
        if (mReach < mPinLine * 0.8f && std::abs(mLastOff) < 1.0f) mPullBoost = std::min(mPullBoost + 0.06f, 0.17f);
        world.log().Infof("bot: throw {} did not reach the pins ({:.1f} of {:.1f} m, {} flicks)", mThrows, mReach,
                          mPinLine, mFlicksThisThrow);
        return;
    }
    world.log().Infof("bot: throw {} passed the pins {:.2f} m to the side ({} flicks)", mThrows, mSeenOffset,
                      mFlicksThisThrow);
    // Steered throws say less about the release; a better player learns faster.
    const float rate = (0.15f + 0.35f * mSkill) * (mFlicksThisThrow == 0 ? 1.0f : 0.4f);
    // It aimed past the target by the bias it knew; what is left over at the pins adds to it.
    mReleaseBias = std::clamp(mReleaseBias + mSeenOffset * rate, -0.6f, 0.6f);
    ++mBiasSamples;
}

}  // namespace game
