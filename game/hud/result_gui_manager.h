#pragma once
// ResultGUIManager: the result screen of a stage. The stage controller opens it once per stage end;
// opening it shows the course, the figures and the stars, records the clear rank and reports a
// score mission's score. OK then leads through the bonus window and the release window (each only
// when it applies) and out of the stage: stage select after a clear, the retry menu after a loss.
//
// Everything the player earns here is saved the moment it is granted: the clear rank and the play
// count when the screen opens, the bonus when its window closes, the release when its window opens.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/game_types.h"
#include "game/core/singleton_behaviour.h"
#include "game/hud/hud_widget_ports.h"

namespace engine {
class Sprite;
}

namespace game {

class AchievementWindow;
class MissionOpenWindow;
class ResultFrameScore;
class ResultLimitScore;

// What the stage controller hands the result screen.
struct ResultInfo {
    ClassType classType = ClassType::Num;
    int stageNo = 0;
    LimitType limitType = LimitType::Frame;
    float timeLimit = 0;
    int strokeLimit = 0;
    float clearTime = 0;  // time left: time limit - elapsed
    int clearStroke = 0;  // shots taken
};

class ResultGUIManager : public SingletonBehaviour<ResultGUIManager> {
  public:
    using ResultInfo = game::ResultInfo;

    // Designer fields (scene data).
    std::vector<std::string> classSpriteNames;  // by ClassType
    engine::Ref<engine::Sprite> classSprite;
    engine::Ref<NumberCounterPort> courseNum;
    engine::Ref<engine::GameObject> limitNumbers;
    engine::Ref<engine::GameObject> clearNumbers;
    std::vector<engine::Ref<engine::Sprite>> starts;  // the stars, left to right
    engine::Ref<engine::GameObject> okButton;
    engine::Ref<engine::GameObject> courseTitle;
    engine::Ref<engine::GameObject> unlockWindow;
    engine::Ref<engine::Sprite> unlockClass;
    engine::Ref<NumberCounterPort> unlockStageSingle;
    engine::Ref<NumberCounterPort> unlockStageDouble;
    engine::Ref<MissionOpenWindow> missionOpenWindow;
    engine::Ref<engine::GameObject> bonusWindow;
    engine::Ref<engine::Sprite> bonusSprite;
    std::vector<std::string> bonusSpriteNames;  // stems by ResultStar
    engine::Ref<NumberCounterPort> bonusCoin;
    engine::Ref<ResultFrameScore> frameScore;
    engine::Ref<ResultLimitScore> limitScore;
    engine::Ref<engine::GameObject> framePos;
    engine::Ref<engine::GameObject> frameObj;
    engine::Ref<AchievementWindow> achievementWindow;
    std::vector<engine::Ref<engine::GameObject>> vanishObj;  // hidden when OK is pressed

    static constexpr const char* StarOnSprite = "result_ster_on";

    static void Reflect(engine::TypeInfo<ResultGUIManager>& t);

    void Awake() override;

    void Open(ResultInfo info);
    void Close();
    void PressedOK();
    bool IsBonus() const;
    void OpenBonus();
    void CloseBonus();
    bool IsUnlock() const;
    void OpenUnlock();
    void CloseUnlock();
    void DispAdMobInterstitial();
    void UpdateVisible();
    void CloseInterstitial(std::string msg);
    int GetResultStarNum(const ResultInfo&) const { return 3; }

    // Stars lit for a rank: Three 3 ... None 0; a lost stage (-1) or a value outside the ranks none.
    static int StarCountOf(int resultStar);

    // The record of the last opening.
    const ResultInfo& Info() const { return mInfo; }
    bool IsOpen() const { return mIsOpen; }
    int StarCount() const { return mStarCount; }
    bool IsWindowEnd() const { return mIsWindowEnd; }
    bool HasLeft() const { return mLeft; }  // the player has been sent on
    // Achievement notices still to come after the windows.
    bool AchievementsPending() const { return !mAchievementsShown && achievementWindow && !mAchievementNames.empty(); }
    // The notice window is up and its next press closes it (the screen then moves on).
    bool LastAchievementShown() const;
    // Achievements this stage end reached, for the notice window.
    const std::vector<std::string>& AchievementNames() const { return mAchievementNames; }

  private:
    engine::Task RevealSequence();
    class StageFlowBase* Stage() const;
    int ResultStarOfStage() const;
    int BonusAmount() const;
    void SaveNow(const char* what);

    ResultInfo mInfo;
    bool mIsOpen = false;
    int mStarCount = 0;
    int mStarNum = 0;
    bool mIsWindowEnd = false;
    bool mIsAdMobEnd = false;
    bool mIsResultEnd = false;
    bool mBonusPaid = false;  // a second close of the bonus window pays nothing
    bool mLeft = false;       // the screen has sent the player on
    std::vector<std::string> mAchievementNames;
    bool mAchievementsShown = false;
    float mAdMobInterstitialElapsedTime = 0;
};

}  // namespace game
