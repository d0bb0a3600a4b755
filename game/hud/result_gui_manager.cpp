/*
 * Shows a finished stage's figures and stars, books what the player earned and steers the way out.
 * Open records the clear and collects achievement names; PressedOK is then the hub that picks the
 * next step: bonus, release, achievement notice or exit. The window close handlers call PressedOK
 * again, and mIsWindowEnd tells it that the bonus and release steps are behind it. The rank is
 * read from the stage each time, so the stage has to stay alive and unchanged until the player
 * leaves.
 */
#include "game/hud/result_gui_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gui/sprite.h"
#include "game/core/game_manager.h"
#include "game/hud/in_game_gui_manager.h"
#include "game/hud/result_frame_score.h"
#include "game/hud/result_limit_score.h"
#include "game/menus/mission_open_window.h"
#include "game/social/achievement_window.h"
#include "game/social/achievement_reporter.h"
#include "game/social/social_manager.h"
#include "game/stage/stage_flow_base.h"

namespace game {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

// For " ab\n", first is 1 and the last non-blank is 2, so substr(1, 2) gives "ab". The npos test
// has to come first, since substr throws when it starts past the end.
std::string Trimmed(const std::string& s) {
    const char* space = " \t\r\n\f\v";
    const size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// None counts as a valid rank although it lights no star, so Open does not log it as an error.
bool IsRank(int resultStar) {
    return resultStar >= int(ResultStar::Three) && resultStar <= int(ResultStar::None);
}

}  // namespace

// The strings are the keys under which scene data reaches the members, so a renamed key loses its
// binding even if the C++ member stays.
void ResultGUIManager::Reflect(engine::TypeInfo<ResultGUIManager>& t) {
    t.Field("classSpriteNames", &ResultGUIManager::classSpriteNames);
    t.Field("classSprite", &ResultGUIManager::classSprite);
    t.Field("courseNum", &ResultGUIManager::courseNum);
    t.Field("limitNumbers", &ResultGUIManager::limitNumbers);
    t.Field("clearNumbers", &ResultGUIManager::clearNumbers);
    t.Field("starts", &ResultGUIManager::starts);
    t.Field("okButton", &ResultGUIManager::okButton);
    t.Field("courseTitle", &ResultGUIManager::courseTitle);
    t.Field("unlockWindow", &ResultGUIManager::unlockWindow);
    t.Field("unlockClass", &ResultGUIManager::unlockClass);
    t.Field("unlockStageSingle", &ResultGUIManager::unlockStageSingle);
    t.Field("unlockStageDouble", &ResultGUIManager::unlockStageDouble);
    t.Field("missionOpenWindow", &ResultGUIManager::missionOpenWindow);
    t.Field("bonusWindow", &ResultGUIManager::bonusWindow);
    t.Field("bonusSprite", &ResultGUIManager::bonusSprite);
    t.Field("bonusSpriteNames", &ResultGUIManager::bonusSpriteNames);
    t.Field("bonusCoin", &ResultGUIManager::bonusCoin);
    t.Field("frameScore", &ResultGUIManager::frameScore);
    t.Field("limitScore", &ResultGUIManager::limitScore);
    t.Field("framePos", &ResultGUIManager::framePos);
    t.Field("frameObj", &ResultGUIManager::frameObj);
    t.Field("achievementWindow", &ResultGUIManager::achievementWindow);
    t.Field("vanishObj", &ResultGUIManager::vanishObj);
    // Buttons of the screen and its windows, and the hooks of other subsystems.
    t.Method("Close", &ResultGUIManager::Close);
    t.Method("PressedOK", &ResultGUIManager::PressedOK);
    t.Method("CloseBonus", &ResultGUIManager::CloseBonus);
    t.Method("CloseUnlock", &ResultGUIManager::CloseUnlock);
    t.Method("DispAdMobInterstitial", &ResultGUIManager::DispAdMobInterstitial);
    t.Method("UpdateVisible", &ResultGUIManager::UpdateVisible);
    t.Method("CloseInterstitial", &ResultGUIManager::CloseInterstitial);
}
ENGINE_REGISTER_COMPONENT(ResultGUIManager);

void ResultGUIManager::Awake() {
    Instance(world());  // registered before the screen hides itself, so it is still found
    mIsResultEnd = false;
    Close();
}

StageFlowBase* ResultGUIManager::Stage() const {
    return StageFlowBase::Instance(world());
}

int ResultGUIManager::StarCountOf(int resultStar) {
    if (resultStar < int(ResultStar::Three) || resultStar > int(ResultStar::None)) return 0;
    // Works because the ranks are consecutive and run from best to worst: each step away from None
    // is one star.
    return int(ResultStar::None) - resultStar;
}

int ResultGUIManager::ResultStarOfStage() const {
    auto* stage = Stage();
    return stage ? stage->GetResultStar() : kNoResultStar;
}

// A failed save is logged and nothing is rolled back, so the caller's change stays in memory and
// the flow goes on.
void ResultGUIManager::SaveNow(const char* what) {
    auto* gm = GameManager::Instance(world());
    if (!gm) return;
    if (!gm->Save()) world().log().Errorf("the {} could not be saved; it is kept for the next save", what);
}

// ---- opening ----------------------------------------------------------------------------------

void ResultGUIManager::Open(ResultInfo info) {
    auto& w = world();
    mInfo = info;
    mIsOpen = true;
    // Just the window step is rewound. mBonusPaid, mLeft and mAchievementsShown keep their values,
    // so one instance pays the bonus and sends the player on at most once.
    mIsWindowEnd = false;
    gameObject().SetActive(true);
    auto* gm = GameManager::Instance(w);
    auto* stage = Stage();

    if (classSprite) {
        const int c = int(info.classType);
        // A class without an entry leaves the sprite as it was and is logged, rather than reading
        // past the list.
        if (c >= 0 && c < int(classSpriteNames.size()))
            classSprite->SetSprite(classSpriteNames[size_t(c)]);
        else
            w.log().Errorf("result screen: class {} has no entry in classSpriteNames ({} entries)", c,
                           classSpriteNames.size());
    }
    // StageNo counts from 0 and the screen from 1, so stage 0 is shown as 1.
    if (courseNum && gm) courseNum->SetNum(gm->StageNo() + 1);

    if (info.limitType != LimitType::Frame) {
        if (limitScore) limitScore->SetScore();
    } else {
        // The frame sheet is moved under framePos and zeroed there, so it sits exactly on the
        // anchor wherever it was before.
        if (frameObj && framePos) {
            frameObj->transform().SetParent(&framePos->transform(), false);
            frameObj->transform().SetLocalPosition({0, 0, 0});
        }
        if (frameScore) frameScore->SetScore();
    }

    const int rank = ResultStarOfStage();
    mStarCount = StarCountOf(rank);
    if (rank != kNoResultStar && !IsRank(rank))
        w.log().Errorf("result screen: rank {} is outside Three..None; no star is lit", rank);
    // With two stars, starts[0] and starts[1] get the lit sprite; the others keep the sprite they
    // already have.
    for (size_t i = 0; i < starts.size() && int(i) < mStarCount; ++i)
        if (starts[i]) starts[i]->SetSprite(StarOnSprite);
    w.log().Info("StarRank " + std::to_string(rank));
    w.log().Info("resultRank " + std::to_string(mStarCount));

    if (stage && gm) {
        // Must be read before SetClearRank on the next line: a negative stored rank marks a stage
        // not cleared so far, and recording the new one would erase that sign.
        const bool firstClear = stage->IsGameClear() && gm->GetClearRank(gm->GetClassType(), gm->StageNo()) < 0;
        if (stage->IsGameClear()) gm->SetClearRank(gm->GetClassType(), gm->StageNo(), mStarCount);
        if (SocialManager::IsAlive(w)) {
            StagePlayFigures figures;
            figures.classType = gm->GetClassType();
            figures.cleared = stage->IsGameClear();
            figures.firstClear = firstClear;
            figures.score = stage->Score();
            figures.strikes = stage->StrikeCount();
            figures.spares = stage->SpareCount();
            figures.pinsDown = stage->PinDownTotalCount();
            figures.goldPins = stage->GoldPinDownTotalCount();
            // The names wait here until PressedOK hands them to the notice window. Reporting comes
            // before SaveNow so that counters it changes are part of the same save.
            mAchievementNames = ReportStageAchievements(*SocialManager::Instance(w), *gm, figures);
        }
        // The rank, the play count the clear raised and the counters go to disk together, now:
        // a player who leaves on this screen keeps the clear.
        SaveNow("stage end");
    }
    // The limit is taken from the info passed to Open, while the score and leaderboard id come
    // from the stage.
    if (stage && stage->IsScoreMission() && info.limitType == LimitType::Frame && SocialManager::IsAlive(w)) {
        // Reported cleared or not; a manager that is signed out drops it.
        SocialManager::Instance(w)->ReportScore(Trimmed(stage->LeaderboardID()), stage->Score());
    }
}

void ResultGUIManager::Close() {
    mIsOpen = false;
    gameObject().SetActive(false);
}

// ---- OK and the windows -----------------------------------------------------------------------

void ResultGUIManager::PressedOK() {
    // Runs on each pass through PressedOK, including those from the close handlers; hiding an
    // object twice does no harm.
    for (auto& go : vanishObj) SetShown(go, false);
    if (!mIsWindowEnd) {
        // Bonus goes before release. This branch does not fall through to the release check, so
        // CloseBonus has to make that check itself.
        if (IsBonus()) {
            OpenBonus();
            return;
        }
        if (IsUnlock()) {
            OpenUnlock();
            return;
        }
    }
    // Newly unlocked achievements are announced last; the notice window moves on when read.
    if (!mAchievementsShown && achievementWindow && !mAchievementNames.empty()) {
        // Set before the window opens, so the next PressedOK passes this block and reaches the
        // exit.
        mAchievementsShown = true;
        for (const auto& name : mAchievementNames) achievementWindow->UnlockAchievement(name);
        achievementWindow->ShowUnlockAchievement();
        return;
    }
    DispAdMobInterstitial();
}

bool ResultGUIManager::LastAchievementShown() const {
    const AchievementWindow* w = achievementWindow.get();
    // mIndex has by then moved past the notice on display: with two notices, it is the last one
    // once mIndex is 2.
    return w && w->IsShowing() && w->mIndex >= w->UnlockAchievementNum();
}

bool ResultGUIManager::IsBonus() const {
    const int rank = ResultStarOfStage();
    // None is left out: a clear without stars earns no bonus window.
    return rank >= int(ResultStar::Three) && rank <= int(ResultStar::One);
}

// Called once to show the amount and again to pay it, so both figures come from the same reward
// and rank.
int ResultGUIManager::BonusAmount() const {
    auto* stage = Stage();
    if (!stage || !IsBonus()) return 0;
    return stage->Reward().GetBonusCoin(stage->GetResultStar());
}

void ResultGUIManager::OpenBonus() {
    SetShown(bonusWindow, true);
    if (bonusCoin) bonusCoin->SetNum(BonusAmount());
    if (!bonusSprite) return;
    const int rank = ResultStarOfStage();
    if (rank >= 0 && rank < int(bonusSpriteNames.size())) {
        // The list holds stems and the language suffix is added here: Japanese gets "_jp", every
        // other language "_en". Both sprites must exist for each stem.
        const bool jp = world().platform().language == engine::SystemLanguage::Japanese;
        bonusSprite->SetSprite(bonusSpriteNames[size_t(rank)] + (jp ? "_jp" : "_en"));
    } else {
        world().log().Errorf("result screen: rank {} has no entry in bonusSpriteNames ({} entries)", rank,
                             bonusSpriteNames.size());
    }
}

void ResultGUIManager::CloseBonus() {
    SetShown(bonusWindow, false);
    if (!mBonusPaid) {
        // Marked before the money is added, so a repeated close goes straight to the next step
        // without paying.
        mBonusPaid = true;
        if (auto* gm = GameManager::Instance(world())) {
            gm->AddPlayerMoney(BonusAmount());
            SaveNow("bonus");
        }
    }
    // Has to be set before PressedOK runs below. The rank still qualifies for a bonus, so without
    // the flag PressedOK would open this window again.
    mIsWindowEnd = true;
    if (IsUnlock())
        OpenUnlock();
    else
        PressedOK();
}

bool ResultGUIManager::IsUnlock() const {
    auto* stage = Stage();
    auto* gm = GameManager::Instance(world());
    // Nothing is released after a loss or when UnLockStageID is negative; a stage that is already
    // open is ruled out by the next line.
    if (!stage || !gm || !stage->IsGameClear() || gm->UnLockStageID() < 0) return false;
    return !gm->IsUnlockStage(gm->UnLockClass(), gm->UnLockStageID());
}

void ResultGUIManager::OpenUnlock() {
    // The window opens while the stage still counts as locked; the release follows at once and
    // does not wait for CloseUnlock.
    if (missionOpenWindow) missionOpenWindow->MissionOpen();
    if (auto* gm = GameManager::Instance(world())) {
        gm->UnlockStage(gm->UnLockClass(), gm->UnLockStageID());
        SaveNow("release of the next course");
    }
}

void ResultGUIManager::CloseUnlock() {
    if (missionOpenWindow) missionOpenWindow->MissionClose();
    // Needed when the release window was opened without a bonus before it, as after a clear with
    // no stars; otherwise PressedOK would go through the window checks again.
    mIsWindowEnd = true;
    PressedOK();
}

// The exit of the screen: a clear goes to the title flow, a loss to the retry menu.
void ResultGUIManager::DispAdMobInterstitial() {
    if (mLeft) return;  // one way out per stage end, however often OK is pressed
    auto* stage = Stage();
    // Returns before mLeft is set, so a press made without a stage does not use up the one exit.
    if (!stage) return;
    mLeft = true;
    if (stage->IsGameClear()) {
        stage->GotoTitle();
    } else if (auto* hud = InGameGUIManager::Instance(world())) {
        hud->ShowReTryMenu();
    }
}

void ResultGUIManager::CloseInterstitial(std::string) {
    world().log().Info("adViewController CloseInterstitial called");
    mIsAdMobEnd = true;
}

// ---- staged reveal ----------------------------------------------------------------------------

void ResultGUIManager::UpdateVisible() {
    // Stopping the earlier run first makes a repeated call restart the reveal instead of running
    // two side by side. The name must be the same in both calls.
    StopCoroutine("UpdateVisible");
    StartCoroutine(RevealSequence(), "UpdateVisible");
}

// The waits add up: class at 0.1 s, title at 0.2, limit at 0.3, result at 0.4 and the OK button at
// 0.6. Nothing is hidden first, so the steps are visible just for objects that start inactive.
engine::Task ResultGUIManager::RevealSequence() {
    co_await engine::Seconds{0.1f};
    if (classSprite) classSprite->gameObject().SetActive(true);
    co_await engine::Seconds{0.1f};
    SetShown(courseTitle, true);
    co_await engine::Seconds{0.1f};
    SetShown(limitNumbers, true);
    co_await engine::Seconds{0.1f};
    SetShown(clearNumbers, true);
    co_await engine::Seconds{0.2f};
    SetShown(okButton, true);
}

}  // namespace game
