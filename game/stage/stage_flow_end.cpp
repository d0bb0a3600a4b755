// Stage controller: time counting, stage clear with its star rank, mission failed, game over and
// leaving for stage select.
#include "engine/core/world.h"
#include "game/core/game_manager.h"
#include "game/hud/in_game_gui_manager.h"
#include "game/hud/production_manager.h"
#include "game/hud/result_gui_manager.h"
#include "game/sound/sound_manager.h"
#include "game/stage/stage_flow_base.h"

namespace game {

namespace {
// StageClear and MissionFaild stop the two coroutines by these names, so the names must match the
// ones the coroutines are started with.
constexpr const char* kTimeSequence = "UpdateTime";
constexpr const char* kBallCameraSequence = "StartBallCamera";
}  // namespace

// Runs once a frame and ends for good when the limit is passed. Time is added only while the game
// is not paused and mIsUpdateTime is set, which ScoreSequence clears for the scoring. If the
// player is not waiting when time runs out, mElapsedTime stays above the limit, and
// UpdateResultLimitTime ends the stage after that throw unless the throw met the goal.
engine::Task StageFlowBase::UpdateTime() {
    for (;;) {
        auto* gm = GameManager::Instance(world());
        const bool paused = gm && gm->IsPause();
        if (!paused && mIsUpdateTime) {
            mElapsedTime += world().time().deltaTime;
            const float remaining = mData._TimeLimit - mElapsedTime;
            // The cast drops the fraction, so 0.6 seconds left shows as 0 while the clock still
            // runs until remaining is below zero.
            if (auto* hud = Hud()) hud->SetLimitCount(static_cast<int>(remaining));
            if (remaining < 0) {
                // A throw still rolling is scored when it ends; only a player still waiting forces an
                // empty throw now.
                if (!mIsTimeOver && mPlayer && mPlayer->IsWait()) {
                    // Set before ScoreResult is called, since ScoreSequence reads this flag to
                    // skip its waits.
                    mIsTimeOver = true;
                    if (auto* hud = Hud()) hud->CloseMainGUI();
                    ScoreResult();
                }
                co_return;
            }
        }
        co_await engine::NextFrame{};
    }
}

ResultStar StageFlowBase::RankResult() const {
    // Tries the best rank first, which works because Three has the lowest enum value of the three.
    // Frame stages need at least the limit in points, time and stroke stages at most the limit, so
    // hitting it exactly earns the star in each case.
    for (int star = int(ResultStar::Three); star <= int(ResultStar::One); ++star) {
        bool earned = false;
        switch (mData._LimitType) {
            case LimitType::Frame:
                earned = mScore >= mData.GetResultFrameLimit(star);
                break;
            case LimitType::Time:
                earned = mElapsedTime <= mData.GetResultTimeLimit(star);
                break;
            case LimitType::Stroke:
                earned = mShotCount <= mData.GetResultStrokeLimit(star);
                break;
            default:
                break;
        }
        if (earned) return static_cast<ResultStar>(star);
    }
    return ResultStar::None;
}

void StageFlowBase::StageClear() {
    StartCoroutine(GameClearSequence(), "GameClearSequence");
    StopCoroutine(kTimeSequence);
    StopCoroutine(kBallCameraSequence);
    SetActiveBallSpinController(false);
    auto& w = world();
    if (auto* gm = GameManager::Instance(w)) ++gm->GetPlayerData().playCount;
    // Held as an int because a lost stage stores kNoResultStar, -1, which is not a ResultStar
    // value.
    mResultStar = int(RankResult());
    w.log().Info(std::string("mResultStar ") + ResultStarName(mResultStar));
    if (auto* production = ProductionManager::Instance(w)) production->StartMissionClearAnimation();
    if (auto* hud = Hud()) hud->ShowProductMeun();
}

engine::Task StageFlowBase::GameClearSequence() {
    SwitchCamera(mGameEndCamera.get());
    if (auto* se = SoundManager::Instance(world())) se->PlaySE("GameClear", 1.0f);
    if (mPlayer) mPlayer->StartGameClear(AnimatorResultParam::Cleared);
    co_await engine::Seconds{5.0f};
    auto* gm = GameManager::Instance(world());
    if (gm && gm->IsTutorial()) {
        // The practice stage moves the tutorial on instead of showing results.
        if (auto* tutorial = world().FindObjectOfType<TutorialPort>()) tutorial->TouchToNext();
        co_return;
    }
    OpenResult();
}

// Stages the defeat but does not open the result window; GameOverSequence does that after its own
// wait.
void StageFlowBase::MissionFaild() {
    auto& w = world();
    w.log().Info("MissionFaild");
    SwitchCamera(mGameEndCamera.get());
    if (auto* production = ProductionManager::Instance(w)) production->StartMissionFailfdAnimation();
    if (auto* se = SoundManager::Instance(w)) se->PlaySE("GameOver", 0.3f);
    if (mPlayer) mPlayer->StartGameClear(AnimatorResultParam::Failed);
    StopCoroutine(kBallCameraSequence);
    StopCoroutine(kTimeSequence);
    mResultStar = kNoResultStar;
    mIsGameOver = true;
}

void StageFlowBase::GameOver() {
    world().log().Info("GameOver");
    // A second call within the three seconds starts the wait afresh instead of leaving two
    // sequences that would each open the result.
    StopCoroutine("GameOverSequence");
    StartCoroutine(GameOverSequence(), "GameOverSequence");
}

engine::Task StageFlowBase::GameOverSequence() {
    co_await engine::Seconds{3.0f};
    OpenResult();
}

ResultInfo StageFlowBase::MakeResultInfo() const {
    ResultInfo info;
    if (auto* gm = GameManager::Instance(world())) {
        info.classType = gm->GetClassType();
        info.stageNo = gm->StageNo();
    }
    info.limitType = mData._LimitType;
    info.timeLimit = mData._TimeLimit;
    info.strokeLimit = mData._StrokeLimit;
    // This is the time left, not the time used: a limit of 60 with 42.5 elapsed gives 17.5. It is
    // negative once the limit has been passed.
    info.clearTime = mData._TimeLimit - mElapsedTime;
    info.clearStroke = mShotCount;
    return info;
}

void StageFlowBase::OpenResult() {
    if (auto* result = ResultGUIManager::Instance(world())) result->Open(MakeResultInfo());
    if (auto* hud = Hud()) hud->ShowResultMeun();
}

void StageFlowBase::GotoTitle() {
    if (mStageLeft) return;  // a retry or an exit is already on its way
    // Nothing is loaded here: the method raises its flags and leaves the name of the next scene in
    // mNextScene.
    mStageLeft = true;
    mIsResultEnd = true;
    // Until the game has its stage select, leaving a stage plays the same course again.
    const bool hasStageSelect = world().assets().Exists("Scenes/StageSelect", {".json"});
    mNextScene = hasStageSelect ? "StageSelect" : world().activeSceneName();
    if (auto* hud = Hud()) hud->VanishiPauseMenu();
    world().log().Info("GotoTitle");
}

}  // namespace game
