/*
 * Builds a course window's mission from Japanese word sprites. SetCourseInfo hides everything,
 * shows one run picture or the limit, condition and clear parts, and then centres both lines. The
 * words depend on the clear type, with separate branches for Spare and for knocking down all pins.
 */
#include "game/menus/course_select_set_string_sprite_jp.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gui/sprite.h"

namespace game {

using namespace course_label;

void CourseSelectSetStringSprite_jp::Reflect(engine::TypeInfo<CourseSelectSetStringSprite_jp>& t) {
    using C = CourseSelectSetStringSprite_jp;
    t.Field("courseDescriptionLine1", &C::courseDescriptionLine1);
    t.Field("courseDescriptionLine2", &C::courseDescriptionLine2);
    t.Field("descriptionLinePoint", &C::descriptionLinePoint);
    t.Field("limitNames", &C::limitNames);
    t.Field("conditionNames", &C::conditionNames);
    t.Field("clearNames", &C::clearNames);
    t.Field("limitNum", &C::limitNum);
    t.Field("limitSprite", &C::limitSprite);
    t.Field("conditionSprite", &C::conditionSprite);
    t.Field("clearNum", &C::clearNum);
    t.Field("clearSprite", &C::clearSprite);
    t.Field("strikeOrSpareSprite", &C::strikeOrSpareSprite);
    t.Field("doubleSprite", &C::doubleSprite);
    t.Field("turkeySprite", &C::turkeySprite);
    t.Field("fourthSprite", &C::fourthSprite);
}
ENGINE_REGISTER_COMPONENT(CourseSelectSetStringSprite_jp);

void CourseSelectSetStringSprite_jp::SetCourseInfo(LimitType L, int N, ClearType C, int K, bool isContinuityStrike) {
    auto& w = world();
    // The label can be filled again for another course, and each branch below shows just its own
    // parts; without this reset, words of the previous mission would remain.
    for (auto* s : {&limitSprite, &conditionSprite, &clearSprite, &doubleSprite, &turkeySprite, &fourthSprite,
                    &strikeOrSpareSprite})
        Hide(*s);
    Hide(limitNum);
    Hide(clearNum);

    // A run of strikes is a single picture: 2 goes to doubleSprite, 3 to turkeySprite, any other
    // named length to fourthSprite. The counters stay hidden.
    if (const char* picture = RunPicture(L, isContinuityStrike, K)) {
        const engine::Ref<engine::Sprite>& on = K == 2 ? doubleSprite : K == 3 ? turkeySprite : fourthSprite;
        Show(on, std::string(picture) + Suffix);
    } else {
        Show(limitNum, N);
        const std::string limitName = NameAt(w, limitNames, int(L), "limitNames");
        if (!limitName.empty()) Show(limitSprite, limitName + Suffix);
        // Looked up before the branches because both the Spare branch and the general one use it.
        const std::string clear = NameAt(w, clearNames, int(C), "clearNames");
        // Spare has its own fixed sprite, so conditionNames is not consulted for it.
        if (C == ClearType::Spare) {
            // "ストライクかスペア" stands for the condition word.
            Show(strikeOrSpareSprite);
            Show(clearNum, K);
            if (!clear.empty()) Show(clearSprite, clear + Suffix);
        } else {
            const std::string condition = NameAt(w, conditionNames, int(C), "conditionNames");
            if (!condition.empty()) Show(conditionSprite, condition + Suffix);
            // Pin with 0 puts a fixed picture into clearSprite and shows no number; Pin with 7
            // shows 7 and the clear name from the table. The condition word appears in both cases.
            if (C == ClearType::Pin && K == 0) {
                Show(clearSprite, std::string("03_knock_down_all_pins") + Suffix);
            } else {
                Show(clearNum, K);
                if (!clear.empty()) Show(clearSprite, clear + Suffix);
            }
        }
    }
    // One second line serves every limit type, Frame included.
    CenterLines(courseDescriptionLine1, courseDescriptionLine2, descriptionLinePoint);
}

}  // namespace game
