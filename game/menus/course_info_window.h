#pragma once
// CourseInfoWindow: one course window of the course select (and of the result screen's release
// window): class frame, number, thumbnail, pin set, mission label, clear stars and icon, cost or
// the free mark, and the lock.
#include <vector>

#include "engine/core/world.h"
#include "engine/gui/sprite.h"
#include "game/core/game_types.h"
#include "game/hud/hud_widget_ports.h"
#include "game/menus/course_info_window_port.h"
#include "game/menus/course_select_set_string_sprite_base.h"

namespace game {

class CourseInfoWindow final : public CourseInfoWindowPort {
  public:
    engine::Ref<engine::Sprite> frameSprite;
    engine::Ref<NumberCounterPort> stageNo;      // the course's number
    engine::Ref<engine::Sprite> useBall;    // no operation sets these two
    engine::Ref<engine::Sprite> useGender;
    engine::Ref<engine::GameObject> clearIcon;
    std::vector<engine::Ref<engine::Sprite>> resultStarts;
    engine::Ref<NumberCounterPort> clearNo;     // no operation sets it
    engine::Ref<NumberCounterPort> missionCost;  // the cost
    engine::Ref<engine::GameObject> missionCostFree;
    engine::Ref<engine::GameObject> lockCover;
    engine::Ref<engine::GameObject> lockAdCover;
    engine::Ref<engine::GameObject> clearMark;  // no operation uses it
    engine::Ref<engine::Sprite> courseMap;
    engine::Ref<engine::Sprite> pin;
    // The cost counter's object: hidden for a free course (the counter itself shows the cost).
    engine::Ref<engine::GameObject> missionCostObject;
    engine::Ref<CourseSelectSetStringSpriteBase> stringSprite_jp;
    engine::Ref<CourseSelectSetStringSpriteBase> stringSprite_en;
    engine::Ref<CourseSelectSetStringSpriteBase> stringSprite;  // the one in use, chosen on first use

    void SetClassType(ClassType classType) override;
    void SetStageNo(int no) override;
    void SetMap(ClassType currentClass, const std::string& courseNum);
    void SetIsCleared(bool cleared);
    void SetMissionCost(int costNum) override;
    void SetClearRank(int rank);
    void SetIsUnlock(bool unlock);
    void SetPin(int no) override;
    void SetCourseInfo(LimitType limitType, int limitNum, ClearType clearType, int clearNum,
                       bool isContinuityStrike) override;
    // Kept for the scene data; the window shows none of these.
    void SetBall() {}
    void SetGender() {}
    void SetClearLimit() {}
    void SetClearType() {}
    void SetText() {}

    // What the window shows, for tests and the bot.
    int ShownStageNo() const { return mStageNo; }
    int ShownCost() const { return mCost; }
    bool IsLocked() const { return lockCover && lockCover->activeSelf(); }

    static std::string PinSpriteName(int no);

    static void Reflect(engine::TypeInfo<CourseInfoWindow>& t);

  private:
    int mStageNo = 0;
    int mCost = 0;
};

}  // namespace game
