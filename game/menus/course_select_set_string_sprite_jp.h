/*
 * Holds the scene references and name tables for one mission label, filled in through Reflect and
 * used by SetCourseInfo, which is called through the base class. Fixed words have sprites of their
 * own, while limitSprite, conditionSprite and clearSprite receive a picture name that depends on
 * the mission.
 */
#pragma once
// CourseSelectSetStringSprite_jp: a course window's mission in Japanese word sprites ("_s_jp"),
// e.g. "10投以内に / ストライク 3回以上", each line centred on its point.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/hud/hud_widget_ports.h"
#include "game/menus/course_label.h"
#include "game/menus/course_select_set_string_sprite_base.h"

namespace engine {
class Sprite;
}

namespace game {

class CourseSelectSetStringSprite_jp : public CourseSelectSetStringSpriteBase {
  public:
    // Added to each picture name at run time; the tables below hold names without it.
    static constexpr const char* Suffix = "_s_jp";

    course_label::Line courseDescriptionLine1;
    course_label::Line courseDescriptionLine2;
    std::vector<engine::Ref<engine::Transform>> descriptionLinePoint;
    // Indexed by the integer value of LimitType; the next two tables go by ClearType. The order of
    // entries must follow the enums.
    std::vector<std::string> limitNames;
    std::vector<std::string> conditionNames;
    std::vector<std::string> clearNames;
    engine::Ref<NumberCounterPort> limitNum;
    engine::Ref<engine::Sprite> limitSprite;
    engine::Ref<engine::Sprite> conditionSprite;
    engine::Ref<NumberCounterPort> clearNum;
    engine::Ref<engine::Sprite> clearSprite;
    // Takes the place of conditionSprite when the clear type is Spare.
    engine::Ref<engine::Sprite> strikeOrSpareSprite;
    engine::Ref<engine::Sprite> doubleSprite;
    engine::Ref<engine::Sprite> turkeySprite;
    engine::Ref<engine::Sprite> fourthSprite;

    static void Reflect(engine::TypeInfo<CourseSelectSetStringSprite_jp>& t);

    void SetCourseInfo(LimitType limit_type, int limit_num, ClearType clear_type, int clear_num,
                       bool isContinuityStrike) override;
    // A plain forward to the shared function; SetCourseInfo uses CenterLines instead.
    void SetCenterAligned(const course_label::Line& target_sprite, engine::Vector3 markPoint) {
        course_label::SetCenterAligned(target_sprite, markPoint);
    }
};

}  // namespace game
