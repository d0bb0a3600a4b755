#pragma once
// ResultGUIManager: the result screen of a stage. The stage controller opens it once per stage end
// with the figures below; opening it records the clear rank of a cleared stage.
#include "engine/core/component.h"
#include "game/core/game_types.h"
#include "game/core/singleton_behaviour.h"

namespace game {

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

    static void Reflect(engine::TypeInfo<ResultGUIManager>& t);

    void Awake() override;

    void Open(ResultInfo info);
    void Close();
    int GetResultStarNum(const ResultInfo&) const { return 3; }

    // The record of the last opening (held for the screen's figures).
    const ResultInfo& Info() const { return mInfo; }
    bool IsOpen() const { return mIsOpen; }
    int StarCount() const { return mStarCount; }

  private:
    ResultInfo mInfo;
    bool mIsOpen = false;
    int mStarCount = 0;
};

}  // namespace game
