/*
 * Builds a course window's mission from English word sprites. SetCourseInfo first hides every word
 * and number, then shows either one picture for a run of strikes or the separate words with their
 * two counters, and finally has the lines centred. Starting from a hidden state lets the same
 * label be filled again for another course.
 */
#include "game/menus/course_select_set_string_sprite_en.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gui/sprite.h"

namespace game {

using namespace course_label;

void CourseSelectSetStringSprite_en::Reflect(engine::TypeInfo<CourseSelectSetStringSprite_en>& t) {
    using C = CourseSelectSetStringSprite_en;
    t.Field("courseDescriptionLine1", &C::courseDescriptionLine1);
    t.Field("courseDescriptionLine2", &C::courseDescriptionLine2);
    t.Field("courseDescriptionLine2Frame", &C::courseDescriptionLine2Frame);
    t.Field("descriptionLinePoint", &C::descriptionLinePoint);
    t.Field("limitNames", &C::limitNames);
    t.Field("conditionNames", &C::conditionNames);
    t.Field("clearNames", &C::clearNames);
    t.Field("limitNum", &C::limitNum);
    t.Field("limitSprite", &C::limitSprite);
    t.Field("conditionSprite", &C::conditionSprite);
    t.Field("clearNum", &C::clearNum);
    t.Field("clearSprite", &C::clearSprite);
    t.Field("doubleSprite", &C::doubleSprite);
    t.Field("turkeySprite", &C::turkeySprite);
    t.Field("fourthSprite", &C::fourthSprite);
    t.Field("getSprite", &C::getSprite);
    t.Field("withinSprite", &C::withinSprite);
    t.Field("bySprite", &C::bySprite);
    t.Field("moreThanSprite", &C::moreThanSprite);
    t.Field("knockDownMoreThan", &C::knockDownMoreThan);
    t.Field("knockDownAllPins", &C::knockDownAllPins);
}
ENGINE_REGISTER_COMPONENT(CourseSelectSetStringSprite_en);

// For example Frame, 5, Score, 80 shows bySprite, 5 and the limit name, then the condition name,
// getSprite, moreThanSprite, the clear name and 80.
void CourseSelectSetStringSprite_en::SetCourseInfo(LimitType L, int N, ClearType C, int K, bool isContinuityStrike) {
    auto& w = world();
    for (auto* s : {&withinSprite, &bySprite, &limitSprite, &conditionSprite, &moreThanSprite, &getSprite,
                    &clearSprite, &knockDownMoreThan, &knockDownAllPins, &doubleSprite, &turkeySprite,
                    &fourthSprite})
        Hide(*s);
    // The counters are Refs of another type, so they cannot join the pointer list above.
    Hide(limitNum);
    Hide(clearNum);

    // A non-null picture name stands for the whole mission, so no counter or separate word is
    // shown with it.
    if (const char* picture = RunPicture(L, isContinuityStrike, K)) {
        // Runs of 2 and 3 have their own sprites; any other length for which RunPicture gives a
        // name uses fourthSprite.
        const engine::Ref<engine::Sprite>& on = K == 2 ? doubleSprite : K == 3 ? turkeySprite : fourthSprite;
        Show(on, std::string(picture) + Suffix);
    } else {
        Show(L != LimitType::Frame ? withinSprite : bySprite);
        Show(limitNum, N);
        // An empty name leaves the sprite hidden instead of asking for a picture called just
        // "_s_en".
        const std::string limitName = NameAt(w, limitNames, int(L), "limitNames");
        if (!limitName.empty()) Show(limitSprite, limitName + Suffix);
        // Pin missions use a fixed phrase in place of the condition and clear words: 7 shows
        // knockDownMoreThan with the number 7, 0 shows knockDownAllPins without a number.
        if (C == ClearType::Pin) {
            if (K > 0) {
                Show(knockDownMoreThan);
                Show(clearNum, K);
            } else {
                Show(knockDownAllPins);
            }
        } else {
            const std::string condition = NameAt(w, conditionNames, int(C), "conditionNames");
            if (!condition.empty()) Show(conditionSprite, condition + Suffix);
            Show(getSprite);
            if (C == ClearType::Score) Show(moreThanSprite);
            const std::string clear = NameAt(w, clearNames, int(C), "clearNames");
            if (!clear.empty()) Show(clearSprite, clear + Suffix);
            Show(clearNum, K);
        }
    }
    // The second line must match the word chosen above, bySprite for Frame and withinSprite for
    // the other limits, so it is picked by the same test.
    CenterLines(courseDescriptionLine1, L == LimitType::Frame ? courseDescriptionLine2Frame : courseDescriptionLine2,
                descriptionLinePoint);
}

}  // namespace game
