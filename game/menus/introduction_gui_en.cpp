/*
 * Shows the mission of a stage on its introduction page in English word sprites. MissionOfStage
 * copies the mission out of the current stage into a plain MissionValues, and Compose turns such a
 * record into the course name, the limit and the goal, then centres the two description lines.
 * Compose itself needs no stage. It shows sprites but hides none, so it counts on a page whose
 * words are still hidden.
 */
#include "game/menus/introduction_gui_en.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gui/sprite.h"
#include "game/stage/stage_flow_base.h"

namespace game {

using namespace course_label;

// Without a stage the caller gets a default MissionValues, not an error. The values are a copy
// taken at the moment of the call, so later changes in the stage do not reach it.
MissionValues MissionOfStage(engine::World& world) {
    MissionValues m;
    auto* stage = StageFlowBase::Instance(world);
    if (!stage) return m;
    m.limit = stage->GetLimitType();
    m.limitNum = stage->NowLimit();
    m.clear = stage->GetClearType();
    m.clearNum = stage->ClearScore();
    m.continuityStrike = stage->IsContinuityStrike();
    m.mapNo = stage->MapNo();
    return m;
}

// The strings are the names under which the scene's data reaches these members, so each must stay
// as the scene spells it.
void IntroductionGUI_en::Reflect(engine::TypeInfo<IntroductionGUI_en>& t) {
    using C = IntroductionGUI_en;
    t.Field("courseDescriptionLine1", &C::courseDescriptionLine1);
    t.Field("courseDescriptionLine2", &C::courseDescriptionLine2);
    t.Field("courseDescriptionLine2Frame", &C::courseDescriptionLine2Frame);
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
    t.Field("getSprite", &C::getSprite);
    t.Field("withinSprite", &C::withinSprite);
    t.Field("bySprite", &C::bySprite);
    t.Field("moreThanSprite", &C::moreThanSprite);
    t.Field("knockDownMoreThan", &C::knockDownMoreThan);
    t.Field("knockDownAllPins", &C::knockDownAllPins);
    t.Field("introductionWindow", &C::introductionWindow);
}
ENGINE_REGISTER_COMPONENT(IntroductionGUI_en);

void IntroductionGUI_en::Compose(const MissionValues& m) {
    auto& w = world();
    // The page starts with its words hidden in the scene; only what the mission needs is shown.
    if (m.mapNo > 0) {
        // Map numbers start at 1 and the table at 0, so map 1 takes entry 0. A map number of 0 or
        // less skips the lookup and leaves the course name hidden.
        const std::string course = NameAt(w, courseNames, m.mapNo - 1, "courseNames");
        if (!course.empty()) Show(courseSprite, course + Suffix);
    }
    const LimitType L = m.limit;
    const ClearType C = m.clear;
    const int N = m.limitNum, K = m.clearNum;
    if (const char* picture = RunPicture(L, m.continuityStrike, K)) {
        Show(turkeySprite, std::string(picture) + Suffix);
    } else {
        // A Frame limit is worded with bySprite, the others with withinSprite; the choice of the
        // second line at the end follows the same test.
        Show(L != LimitType::Frame ? withinSprite : bySprite);
        Show(limitNum, N);
        // Table entries are singular and carry no suffix: an entry "frame" with a limit of 10
        // becomes "frames" + Suffix, and with 0 it stays "frame" + Suffix.
        const std::string limitName = NameAt(w, limitNames, int(L), "limitNames");
        // "frames", "seconds", "strokes": the plural for every positive limit, 1 included.
        if (!limitName.empty()) Show(limitSprite, limitName + (N >= 1 ? "s" : "") + Suffix);
        // A Pin goal gets its verb from one of the knockDown sprites below, so it has no condition
        // word.
        if (C != ClearType::Pin) {
            const std::string condition = NameAt(w, conditionNames, int(C), "conditionNames");
            if (!condition.empty()) Show(conditionSprite, condition + Suffix);
        }
        // 0 means every pin, which one sprite says in full, so neither the counter nor a clear
        // name is shown.
        if (C == ClearType::Pin && K == 0) {
            Show(knockDownAllPins);
        } else {
            if (C == ClearType::Pin) {
                Show(knockDownMoreThan);
            } else {
                Show(getSprite);
                // Score alone adds this word: a goal of 80 points shows getSprite, moreThanSprite,
                // 80 and the clear name, while a strike goal goes without moreThanSprite.
                if (C == ClearType::Score) Show(moreThanSprite);
            }
            Show(clearNum, K);
            // Pin goals with a number reach this lookup too, so clearNames needs an entry for Pin
            // if a word is to follow the number.
            const std::string clear = NameAt(w, clearNames, int(C), "clearNames");
            if (!clear.empty()) Show(clearSprite, clear + Suffix);
        }
    }
    // Centring comes last, when the words and numbers of both lines have been set.
    CenterLines(courseDescriptionLine1, L == LimitType::Frame ? courseDescriptionLine2Frame : courseDescriptionLine2,
                descriptionLinePoint);
}

}  // namespace game
