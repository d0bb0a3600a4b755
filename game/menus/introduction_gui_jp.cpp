/*
 * Turns one MissionValues snapshot into the Japanese card: Start takes it from the running stage
 * and Compose picks the counters and word sprites from it. The words come from lists filled
 * through reflection, indexed by enum value or map number, and each stem gets the language suffix
 * before it is shown. Centring the two lines is the last step, once their contents are chosen.
 */
#include "game/menus/introduction_gui_jp.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gui/sprite.h"

namespace game {

using namespace course_label;

void IntroductionGUI_jp::Reflect(engine::TypeInfo<IntroductionGUI_jp>& t) {
    using C = IntroductionGUI_jp;
    t.Field("courseDescriptionLine1", &C::courseDescriptionLine1);
    t.Field("courseDescriptionLine2", &C::courseDescriptionLine2);
    t.Field("descriptionLinePoint", &C::descriptionLinePoint);
    t.Field("classNames", &C::classNames);
    t.Field("limitNames", &C::limitNames);
    t.Field("conditionNames", &C::conditionNames);
    t.Field("clearNames", &C::clearNames);
    t.Field("courseNames", &C::courseNames);
    t.Field("limitNum", &C::limitNum);
    t.Field("limitSprite", &C::limitSprite);
    t.Field("conditionSprite", &C::conditionSprite);
    t.Field("clearNum", &C::clearNum);
    t.Field("clearSprite", &C::clearSprite);
    t.Field("classSprite", &C::classSprite);
    t.Field("courseSprite", &C::courseSprite);
    t.Field("courseNum", &C::courseNum);
    t.Field("doubleSprite", &C::doubleSprite);
    t.Field("turkeySprite", &C::turkeySprite);
    t.Field("fourceSprite", &C::fourceSprite);
    t.Field("introductionWindow", &C::introductionWindow);
}
ENGINE_REGISTER_COMPONENT(IntroductionGUI_jp);

void IntroductionGUI_jp::Compose(const MissionValues& m) {
    auto& w = world();
    // Map numbers are 1-based, so map 3 reads courseNames[2]; 0 means no course, and courseSprite
    // is not touched.
    if (m.mapNo > 0) {
        const std::string course = NameAt(w, courseNames, m.mapNo - 1, "courseNames");
        if (!course.empty()) Show(courseSprite, course + Suffix);
    }
    const LimitType L = m.limit;
    const ClearType C = m.clear;
    // A non-null picture stands for the whole mission, so no limit, condition or counter is set
    // beside it.
    if (const char* picture = RunPicture(L, m.continuityStrike, m.clearNum)) {
        Show(turkeySprite, std::string(picture) + Suffix);
    } else {
        Show(limitNum, m.limitNum);
        // The enum's numeric value is the index, so the order of limitNames has to follow
        // LimitType.
        const std::string limitName = NameAt(w, limitNames, int(L), "limitNames");
        if (!limitName.empty()) Show(limitSprite, limitName + Suffix);
        const std::string condition = NameAt(w, conditionNames, int(C), "conditionNames");
        if (!condition.empty()) Show(conditionSprite, condition + Suffix);
        // A pin mission with a count of 0 asks for all pins: a fixed phrase replaces both counter
        // and word.
        if (C == ClearType::Pin && m.clearNum == 0) {
            Show(clearSprite, std::string("03_knock_down_all_pins") + Suffix);
        } else {
            Show(clearNum, m.clearNum);
            const std::string clear = NameAt(w, clearNames, int(C), "clearNames");
            if (!clear.empty()) Show(clearSprite, clear + Suffix);
        }
    }
    CenterLines(courseDescriptionLine1, courseDescriptionLine2, descriptionLinePoint);
}

}  // namespace game
