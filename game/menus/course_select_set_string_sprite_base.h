#pragma once
// CourseSelectSetStringSpriteBase: the mission label of a course window. A window calls
// SetCourseInfo on the label of the device's language; the base composes nothing.
#include "engine/core/component.h"
#include "game/core/game_types.h"

namespace game {

class CourseSelectSetStringSpriteBase : public engine::Behaviour {
  public:
    virtual void SetCourseInfo(LimitType /*limit_type*/, int /*limit_num*/, ClearType /*clear_type*/,
                               int /*clear_num*/, bool /*isContinuityStrike*/) {}
};

}  // namespace game
