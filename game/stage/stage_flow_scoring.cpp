// Stage controller: pin reports, the scoring sequence, the three limit evaluations and the frame
// scores sent to the HUD.
#include <algorithm>
#include <climits>

#include "engine/core/world.h"
#include "game/core/event_manager.h"
#include "game/core/game_manager.h"
#include "game/core/pin_down_event_data.h"
#include "game/hud/in_game_gui_manager.h"
#include "game/sound/sound_manager.h"
#include "game/stage/stage_flow_base.h"

namespace game {

namespace {
constexpr float kTippingWait = 4.0f;  // game seconds the scoring waits at most for turning pins
}

// ---- pins -------------------------------------------------------------------------------------

void StageFlowBase::ResetPins() {
    world().log().Info("ResetPins");
    // Zeroed before the pins are reset, so that reports reaching RecievePinReset during the reset
    // count up from zero.
    mPinCount = 0;
    if (auto* pins = Pins()) pins->ResetPins();
}

// Leaves mPinCount alone, unlike ResetPins: the pins still standing stay counted, and the next
// throw goes on from that number.
void StageFlowBase::ArrangementPins() {
    world().log().Info("ArrangementPins");
    if (auto* pins = Pins()) pins->ArrangementPins();
}

void StageFlowBase::RecievePinReset() {
    ++mPinCount;
    world().log().Info("mPinCount " + std::to_string(mPinCount));
    auto* pins = Pins();
    // Tested for equality, so the gold change and the island start happen once, on the report that
    // completes the set, and not on each pin.
    if (pins && mPinCount == pins->MaxPin()) {
        pins->ChangeGoldPins();
        PostIslandStart();
    }
}

// A pin still tipping when the throw is scored is held by its fall watch; if it lies by then it is
// down all the same, or the set-up after scoring would stand it up again uncounted.
void StageFlowBase::CountLyingPins() {
    auto* pins = Pins();
    if (!pins) return;
    // RecievePinDown drops reports while mIsResult is set. This flag lets through the ones sent
    // during DownLyingPins, and it must be cleared right after so that stray reports are dropped
    // again.
    mIsCountingLyingPins = true;
    const int n = pins->DownLyingPins();
    mIsCountingLyingPins = false;
    mLyingPinsAtScoring += n;
    if (n > 0) world().log().Info("lying pins counted " + std::to_string(n));
}

void StageFlowBase::NoteLyingPinsLeft() {
    if (auto* pins = Pins()) mLyingPinsUncounted += pins->CountLyingPins();
}

bool StageFlowBase::RecievePinDown(BaseEventData& eventData) {
    // The pins hold their reports while a throw is scored; one that slips through would count twice.
    if (mIsResult && !mIsCountingLyingPins) return true;
    auto* data = dynamic_cast<PinDownEventData*>(&eventData);
    if (!data) return true;
    auto* gm = GameManager::Instance(world());
    // Gold and plain pins go to separate totals, but both lower mPinCount and count for the throw.
    // mPinCount is therefore the number of pins still up, and zero means the set is cleared.
    if (data->IsGold()) {
        ++mGoldPinDownTotalCount;
    } else if (gm) {
        ++gm->GetPlayerData().totalPinCount;
    }
    --mPinCount;
    ++mPinOneShotCount;
    mCoin += data->Coin();
    if (gm) gm->AddPlayerMoney(data->Coin());
    if (mData._ClearType == ClearType::Pin) {
        // The total does not yet hold the current throw, because ScoreSequence adds it only at
        // scoring. With 12 pins from earlier throws and 3 so far in this one, the HUD shows 15.
        if (auto* hud = Hud()) hud->SetNowCrearScore(mPinDownTotalCount + mPinOneShotCount);
    }
    return true;
}

// ---- clear condition and limits ---------------------------------------------------------------

bool StageFlowBase::IsGameClearResult() const {
    switch (mData._ClearType) {
        case ClearType::Score:
            return mScore >= mData._ClearScore;
        case ClearType::Strike:
            return (mData._IsContinuityStrike ? mContinuityStrikeCount : mStrikeCount) >= mData._ClearScore;
        case ClearType::Spare:
            return mStrikeCount + mSpareCount >= mData._ClearScore;
        case ClearType::Pin: {
            // A pin goal of zero stands for one full set, taken from the pin manager; without a
            // manager such a goal is never met.
            if (mData._ClearScore != 0) return mPinDownTotalCount >= mData._ClearScore;
            auto* pins = Pins();
            return pins && mPinDownTotalCount >= pins->MaxPin();
        }
        default:
            return false;
    }
}

int StageFlowBase::NowClearScore() const {
    switch (mData._ClearType) {
        case ClearType::Score:
            return mScore;
        case ClearType::Strike:
            return mData._IsContinuityStrike ? mContinuityStrikeCount : mStrikeCount;
        case ClearType::Spare:
            return mSpareCount;
        case ClearType::Pin:
            return mPinDownTotalCount;
        default:
            return 0;
    }
}

int StageFlowBase::NowLimit() const {
    switch (mData._LimitType) {
        case LimitType::Frame:
            return mFrameLimit;
        case LimitType::Time:
            return static_cast<int>(mData._TimeLimit);
        case LimitType::Stroke:
            return mData._StrokeLimit;
        default:
            return 0;
    }
}

// ---- scoring sequence -------------------------------------------------------------------------

engine::Task StageFlowBase::ScoreSequence() {
    // Holds the clock that UpdateTime advances, so the waits below do not cost the player time.
    mIsUpdateTime = false;
    // After time-over the empty throw is scored at once, without the waits.
    const bool rushed = mData._LimitType == LimitType::Time && mIsTimeOver;
    if (!rushed) {
        // Together with the loop below, the wait before counting is about five seconds at most:
        // one fixed, up to four more while pins tip.
        co_await engine::Seconds{1.0f};
        // Pins still moving may yet lie down or knock others: give them a moment, not for ever.
        for (float t = 0; t < kTippingWait; t += world().time().deltaTime) {
            auto* pins = Pins();
            if (!pins || !pins->AnyPinTipping()) break;
            co_await engine::NextFrame{};
        }
    }

    // Must come before the total is raised, since the pins it finds are added to mPinOneShotCount
    // through RecievePinDown.
    CountLyingPins();
    // Added before the evaluators run, because a pin goal is checked against this total. With 8
    // pins down earlier and 2 now, a goal of 10 is met by this throw.
    mPinDownTotalCount += mPinOneShotCount;
    switch (mData._LimitType) {
        case LimitType::Frame:
            UpdateResultLimitFrame();
            break;
        case LimitType::Time:
            UpdateResultLimitTime();
            break;
        case LimitType::Stroke:
            UpdateResultLimitStroke();
            break;
        default:
            break;
    }
    mPinOneShotCountMax = std::max(mPinOneShotCountMax, mPinOneShotCount);

    // The evaluators have just called StartResult with Wait unless the throw was a strike or
    // spare, so this test has to follow them. A rushed throw without a celebration gets no wait at
    // all.
    if (mPlayer && mPlayer->GetAnimatorResultParam() != AnimatorResultParam::Wait) {
        // A strike or spare is celebrated in front of the end camera.
        SwitchCamera(mGameEndCamera.get());
        co_await engine::Seconds{4.5f};
    } else if (!rushed) {
        co_await engine::Seconds{2.0f};
    }

    // Fetched after the last wait, so the pointer is not held across frames.
    auto* hud = Hud();
    if (hud) {
        hud->SetNowCrearScore(NowClearScore());
        hud->UpdateBallInfo(GetCurrentBallType());
    }
    PostIslandStart();
    if (mBallSpinController) mBallSpinController->StopSpin();

    // Taken before the set-up below, which would change which pins are lying.
    NoteLyingPinsLeft();
    if (mIsGameClear || mIsGameOver) {
        // The last throw's coins and pins are kept even when the run ends before the result
        // screen saves again.
        if (auto* gm = GameManager::Instance(world())) gm->Save();
    }
    // Both endings return with mIsResult still set, so RecievePinDown goes on dropping pin reports
    // after the stage has ended.
    if (mIsGameClear) {
        if (hud) hud->ShowProductMeun();
        StageClear();
        co_return;
    }
    if (mIsGameOver) {
        if (hud) hud->ShowProductMeun();
        MissionFaild();
        co_return;
    }
    switch (mPinResetType) {
        case PinResetType::Arrangement:
            ArrangementPins();
            break;
        case PinResetType::Reset:
            ResetPins();
            break;
        case PinResetType::None:
            break;
    }
    BallOutOB();
    IdlePlayer();
    if (hud) {
        hud->ShowMainGUI();
        hud->SetBGAtNowScore();
        const BallParamType slot = GetCurrentBallType();
        if (slot != BallParamType::Normal && GetBallLife(slot) == 0) hud->OpenRepairPleaseWindow();
    }
    mPinOneShotCount = 0;
    // Reports are let in again only after the pins are set up and the throw's count is zero.
    // Opened earlier, a report from the set-up could be counted for the next throw.
    mIsResult = false;
    if (auto* gm = GameManager::Instance(world())) gm->Save();
}

// ---- frame limit ------------------------------------------------------------------------------

void StageFlowBase::UpdateResultLimitFrame() {
    // Both indexes start at zero and are kept inside the frame table. The second throw of a frame
    // has mShotFrameCount 2 and gives b = 1; with a limit of 10, a mFrameCount of 9 or more gives
    // f = 9, the last frame.
    const int f = std::min(mFrameCount, mFrameLimit - 1);
    const int b = std::clamp(mShotFrameCount - 1, 0, FrameShotNum3 - 1);
    const bool last = f == mFrameLimit - 1;
    world().log().Info(std::to_string(f) + ", " + std::to_string(b));

    // Recording comes first, since the score, the strike test and the last-frame test below all
    // read the table.
    mFrameTable.Record(f, b, mPinOneShotCount, mPinCount == 0);
    CalcResultLimitFrameScore();

    // The run is cleared up front and only a strike restores it as run + 1. After two strikes in a
    // row, a third gives 3, while a spare or standing pins leave 0.
    const int run = mContinuityStrikeCount;
    mContinuityStrikeCount = 0;
    AnimatorResultParam anim = AnimatorResultParam::Wait;
    auto* hud = Hud();
    if (mPinCount != 0) {
        ResultType flag = ResultType::None;
        if (mPinOneShotCount == 0) {
            if (hud) hud->ShowChaseBallResultGUI(ResultType::Miss);
            flag = ResultType::Miss;
        }
        if (hud) hud->SetDownPinsScore(mPinOneShotCount, f, b, flag);
    } else {
        // In the last frame the pins are set up again once all are down, so a later throw can be a
        // strike too. A strike followed by 7 and 3 is a spare on the third throw, because the
        // second left pins standing; a spare followed by a full set is a strike. The test for b ==
        // 0 also keeps b - 1 from going negative.
        const bool strike = b == 0 || (last && mFrameTable.IsAllDown(f, b - 1));
        ResultType type;
        const char* sound;
        if (strike) {
            ++mStrikeCount;
            mContinuityStrikeCount = run + 1;
            type = ResultType::Strike;
            sound = "Strike";
            anim = AnimatorResultParam::Strike;
        } else {
            ++mSpareCount;
            type = ResultType::Spare;
            sound = "Spare";
            anim = AnimatorResultParam::Spare;
        }
        if (hud) {
            hud->ShowChaseBallResultGUI(type);
            hud->SetDownPinsScore(mPinOneShotCount, f, b, type);
        }
        if (auto* se = SoundManager::Instance(world())) se->PlaySE(sound, 1.0f);
    }

    // Looked at only when the last frame is over: a goal reached earlier does not end the stage,
    // and the remaining frames are still played.
    const bool cleared = IsGameClearResult();
    mPinResetType = PinResetType::None;
    if (last) {
        // The first throw is always followed by a second, and a third comes only if one of the
        // first two cleared the pins. So 7 then 2 ends the stage, while a strike then 4 goes on
        // with the standing pins arranged, and 7 then 3 goes on with a full set.
        const bool goesOn =
            b == 0 || (b == 1 && (mFrameTable.IsAllDown(f, 0) || mFrameTable.IsAllDown(f, 1)));
        if (goesOn) {
            mPinResetType = mPinCount != 0 ? PinResetType::Arrangement : PinResetType::Reset;
        } else if (cleared) {
            mIsGameClear = true;
            // Calc takes mIsGameClear, so the scores are worked out again now that the flag is
            // set.
            CalcResultLimitFrameScore();
        } else {
            mIsGameOver = true;
        }
    } else if (b == 0 && mPinCount != 0) {
        mPinResetType = PinResetType::Arrangement;
    } else {
        // Reached when a frame before the last is finished, by clearing the pins or by its second
        // throw. It comes after the scoring above, which needs the counters of the frame just
        // played.
        mShotFrameCount = 0;
        ++mFrameCount;
        mPinResetType = PinResetType::Reset;
    }
    if (mPlayer) mPlayer->StartResult(anim);
}

void StageFlowBase::CalcResultLimitFrameScore() {
    mScore = mFrameTable.Calc(mFrameLimit, mFrameCount, mShotFrameCount, mIsGameClear);
    auto* hud = Hud();
    int total = 0;
    for (int k = 0; k < mFrameLimit; ++k) {
        // The HUD gets running totals, not single frames: frame scores of 9 and 20 are sent as 9
        // and 29. Frames that are not shown are still added but not sent.
        total += mFrameTable.FrameScore(k);
        if (hud && mFrameTable.IsShown(k)) hud->SetNowScore(total, k);
    }
}

// ---- time and stroke limits -------------------------------------------------------------------

AnimatorResultParam StageFlowBase::EvaluateTimeOrStrokeThrow() {
    const int run = mContinuityStrikeCount;
    mContinuityStrikeCount = 0;
    auto* hud = Hud();
    if (mPinCount != 0) {
        if (hud) hud->ShowChaseBallResultGUI(mPinOneShotCount > 0 ? ResultType::None : ResultType::Miss);
        return AnimatorResultParam::Wait;
    }
    // Knocking down the last pins of a set that is not set up again is no strike, except on the first throw.
    if (mData._ClearType == ClearType::Pin && mData._IsNotPinReset && mShotCount > 1)
        return AnimatorResultParam::Wait;
    if (auto* se = SoundManager::Instance(world())) se->PlaySE("Strike", 1.0f);
    ++mStrikeCount;
    mContinuityStrikeCount = run + 1;
    if (hud) hud->ShowChaseBallResultGUI(ResultType::Strike);
    return AnimatorResultParam::Strike;
}

void StageFlowBase::UpdateResultLimitTime() {
    const AnimatorResultParam anim = EvaluateTimeOrStrokeThrow();
    // The goal is tested before the clock, so a throw that was rolling when time ran out can still
    // clear the stage.
    if (IsGameClearResult()) {
        mIsGameClear = true;
    } else if (mData._TimeLimit - mElapsedTime < 0) {
        mIsGameOver = true;
    }
    mPinResetType = mData._IsNotPinReset ? PinResetType::Arrangement : PinResetType::Reset;
    if (mPlayer) mPlayer->StartResult(anim);
}

void StageFlowBase::UpdateResultLimitStroke() {
    const AnimatorResultParam anim = EvaluateTimeOrStrokeThrow();
    if (IsGameClearResult()) {
        mIsGameClear = true;
    } else {
        const int left = mData._StrokeLimit - mShotCount;
        // Ends a strike-run stage as soon as the strokes left cannot complete the run. With a goal
        // of 3 and a run of 1, one stroke left is less than the 2 needed and the stage is lost;
        // with two left it goes on.
        const bool tooFewForRun = mData._ClearType == ClearType::Strike && mData._IsContinuityStrike &&
                                  left < mData._ClearScore - mContinuityStrikeCount;
        if (mShotCount >= mData._StrokeLimit || tooFewForRun) mIsGameOver = true;
    }
    mPinResetType = mData._IsNotPinReset ? PinResetType::Arrangement : PinResetType::Reset;
    if (mPlayer) mPlayer->StartResult(anim);
    if (auto* hud = Hud()) hud->SetLimitCount(mData._StrokeLimit - mShotCount);
}

}  // namespace game
