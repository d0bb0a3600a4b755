#pragma once
// What the result screen's release window asks of a course window (the stage select's
// CourseInfoWindow derives from this), so the window can be filled before stage select exists.
#include "engine/core/component.h"
#include "game/core/game_types.h"

namespace game {

class CourseInfoWindowPort : public engine::Behaviour {
  public:
    virtual void SetClassType(ClassType classType) = 0;
    virtual void SetStageNo(int no) = 0;
    virtual void SetCourseInfo(LimitType limit_type, int limit_num, ClearType clear_type, int clear_num,
                               bool isContinuityStrike) = 0;
    virtual void SetMissionCost(int costNum) = 0;
    virtual void SetPin(int no) = 0;
};

}  // namespace game
