/*
 * Fills one course window from values the caller passes in. Each setter writes straight to its own
 * widgets and skips a widget the scene left unset, so the setters don't depend on one another's
 * order. The one overlap is the clear icon, which SetClearRank also sets through SetIsCleared, so
 * the later call wins. The mission label is the only widget picked at run time, by language, on
 * the first SetCourseInfo.
 */
#include "game/menus/course_info_window.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

void CourseInfoWindow::SetClassType(ClassType classType) {
    const char* frame = nullptr;
    switch (classType) {
        case ClassType::Flat:
            frame = "frame_flat";
            break;
        case ClassType::UpDown:
            frame = "frame_updown";
            break;
        case ClassType::Special:
            frame = "frame_special";
            break;
        default:
            return;  // no class: the frame stays as it is
    }
    if (frameSprite) frameSprite->SetSprite(frame);
}

// The number is kept even when the counter is unset, so ShownStageNo still answers.
void CourseInfoWindow::SetStageNo(int no) {
    mStageNo = no;
    if (stageNo) stageNo->SetNum(no);
}

// The class plays no part: the thumbnail name comes from courseNum alone, so "012" gives
// "samune_course_012".
void CourseInfoWindow::SetMap(ClassType, const std::string& courseNum) {
    if (courseMap) courseMap->SetSprite("samune_course_" + courseNum);
}

// Pads to three digits: 7 gives "samune_pin_007".
std::string CourseInfoWindow::PinSpriteName(int no) {
    return fmt::format("samune_pin_{:03d}", no);
}

void CourseInfoWindow::SetPin(int no) {
    if (pin) pin->SetSprite(PinSpriteName(no));
}

void CourseInfoWindow::SetMissionCost(int costNum) {
    // Zero and negative costs both count as free, and exactly one of the cost object and the free
    // mark is switched on.
    const bool free = costNum <= 0;
    if (missionCostObject) missionCostObject->SetActive(!free);
    if (missionCostFree) missionCostFree->SetActive(free);
    // mCost keeps the raw value while the counter is clamped: a cost of -5 shows 0, yet ShownCost
    // returns -5.
    mCost = costNum;
    if (missionCost) missionCost->SetNum(std::max(costNum, 0));
}

void CourseInfoWindow::SetClearRank(int rank) {
    // Rank 2 lights stars 0 and 1; rank 0 or -1 lights none.
    for (size_t i = 0; i < resultStarts.size(); ++i)
        if (resultStarts[i]) resultStarts[i]->SetSprite(int(i) < rank ? "frame_star_on" : "frame_star_off");
    // A course cleared without a star still shows the clear icon.
    SetIsCleared(rank >= 0);
}

void CourseInfoWindow::SetIsCleared(bool cleared) {
    if (clearIcon) clearIcon->SetActive(cleared);
}

void CourseInfoWindow::SetIsUnlock(bool unlock) {
    if (lockCover) lockCover->SetActive(!unlock);
}

void CourseInfoWindow::SetCourseInfo(LimitType limitType, int limitNum, ClearType clearType, int clearNum,
                                     bool isContinuityStrike) {
    // The choice is kept in stringSprite, so a later language change does not swap the label.
    if (!stringSprite) {
        const bool japanese = world().platform().language == engine::SystemLanguage::Japanese;
        stringSprite = japanese ? stringSprite_jp : stringSprite_en;
        // Only the label of the language shows.
        for (auto* label : {stringSprite_jp.get(), stringSprite_en.get()})
            if (label) label->gameObject().SetActive(label == stringSprite.get());
    }
    if (stringSprite) stringSprite->SetCourseInfo(limitType, limitNum, clearType, clearNum, isContinuityStrike);
}

// stringSprite is left out because SetCourseInfo fills it itself.
void CourseInfoWindow::Reflect(engine::TypeInfo<CourseInfoWindow>& t) {
    t.Field("frameSprite", &CourseInfoWindow::frameSprite);
    t.Field("stageNo", &CourseInfoWindow::stageNo);
    t.Field("useBall", &CourseInfoWindow::useBall);
    t.Field("useGender", &CourseInfoWindow::useGender);
    t.Field("clearIcon", &CourseInfoWindow::clearIcon);
    t.Field("resultStarts", &CourseInfoWindow::resultStarts);
    t.Field("clearNo", &CourseInfoWindow::clearNo);
    t.Field("missionCost", &CourseInfoWindow::missionCost);
    t.Field("missionCostFree", &CourseInfoWindow::missionCostFree);
    t.Field("lockCover", &CourseInfoWindow::lockCover);
    t.Field("lockAdCover", &CourseInfoWindow::lockAdCover);
    t.Field("clearMark", &CourseInfoWindow::clearMark);
    t.Field("courseMap", &CourseInfoWindow::courseMap);
    t.Field("pin", &CourseInfoWindow::pin);
    t.Field("missionCostObject", &CourseInfoWindow::missionCostObject);
    t.Field("stringSprite_jp", &CourseInfoWindow::stringSprite_jp);
    t.Field("stringSprite_en", &CourseInfoWindow::stringSprite_en);
}

}  // namespace game

using game::CourseInfoWindow;
ENGINE_REGISTER_COMPONENT(CourseInfoWindow);
