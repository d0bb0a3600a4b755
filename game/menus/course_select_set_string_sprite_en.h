/*
 * Holds the scene references and name tables from which one mission label is put together. Reflect
 * exposes them under their member names, and SetCourseInfo, called through the base class, decides
 * which of them to show for a mission. The Line members group what is centred together, and the
 * name tables supply picture names for the sprites that change with the mission.
 */
#pragma once
// CourseSelectSetStringSprite_en: a course window's mission in English word sprites ("_s_en"),
// e.g. "within 10 strokes / Strikes: get 3 strikes", each line centred on its point.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/hud/hud_widget_ports.h"
#include "game/menus/course_label.h"
#include "game/menus/course_select_set_string_sprite_base.h"

namespace engine {
// A declaration is enough for the Ref members; the .cpp includes the full type.
class Sprite;
}

namespace game {

class CourseSelectSetStringSprite_en : public CourseSelectSetStringSpriteBase {
  public:
    // Appended to each name at run time, so table entries are written without it.
    static constexpr const char* Suffix = "_s_en";

    course_label::Line courseDescriptionLine1;
    course_label::Line courseDescriptionLine2;
    // Takes the place of courseDescriptionLine2 when the limit type is Frame.
    course_label::Line courseDescriptionLine2Frame;
    std::vector<engine::Ref<engine::Transform>> descriptionLinePoint;
    // The enum's integer value is the index, so the entries must follow the enumerators' order.
    std::vector<std::string> limitNames;      // by LimitType
    std::vector<std::string> conditionNames;  // by ClearType
    std::vector<std::string> clearNames;      // by ClearType
    engine::Ref<NumberCounterPort> limitNum;
    engine::Ref<engine::Sprite> limitSprite;
    engine::Ref<engine::Sprite> conditionSprite;
    engine::Ref<NumberCounterPort> clearNum;
    engine::Ref<engine::Sprite> clearSprite;
    engine::Ref<engine::Sprite> doubleSprite;
    engine::Ref<engine::Sprite> turkeySprite;
    // Used for a run length other than 2 or 3.
    engine::Ref<engine::Sprite> fourthSprite;
    engine::Ref<engine::Sprite> getSprite;
    engine::Ref<engine::Sprite> withinSprite;
    engine::Ref<engine::Sprite> bySprite;
    engine::Ref<engine::Sprite> moreThanSprite;
    engine::Ref<engine::Sprite> knockDownMoreThan;
    // Shown for a Pin mission whose clear number is 0 or less.
    engine::Ref<engine::Sprite> knockDownAllPins;

    static void Reflect(engine::TypeInfo<CourseSelectSetStringSprite_en>& t);

    void SetCourseInfo(LimitType limit_type, int limit_num, ClearType clear_type, int clear_num,
                       bool isContinuityStrike) override;
    // Forwards to the shared function; SetCourseInfo does not pass through here but calls
    // CenterLines.
    void SetCenterAligned(const course_label::Line& target_sprite, engine::Vector3 markPoint) {
        course_label::SetCenterAligned(target_sprite, markPoint);
    }
};

}  // namespace game
