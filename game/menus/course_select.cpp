/*
 * Runs the paged course list, from reading the course data to starting the chosen stage. isLoad
 * has to succeed before Open, or the list is empty and every window hides. Open copies the list of
 * one class and picks the page, ChangePage fills the windows from that copy, and TouchWindow
 * charges the coins and starts the course. What the next scene needs to know is handed over
 * through the GameManager, which also supplies the coins, the unlocks and the stage number that
 * decides the first page.
 */
#include "game/menus/course_select.h"

#include <fmt/format.h>

#include "engine/gui/button.h"
#include "game/core/analytics_service.h"
#include "game/core/game_manager.h"

namespace game {

std::string CourseClassEventName(ClassType classType) {
    switch (classType) {
        case ClassType::Flat:
            return "FlatCourse";
        case ClassType::UpDown:
            return "UpDownCourse";
        case ClassType::Special:
            return "SpecialCourse";
        default:
            return {};
    }
}

void CourseSelect::Awake() {
    // The page buttons are small on the narrowest phone screen: a bigger touch box there.
    auto& pf = world().platform();
    // Only this exact resolution gets the bigger touch boxes; at every other size the buttons stay
    // as the scene set them.
    if (pf.screenWidth != 640 || pf.screenHeight != 1136) return;
    for (auto* sprite : {nextPageButton.get(), prevPageButton.get()}) {
        if (!sprite) continue;
        if (auto* button = sprite->gameObject().GetComponent<engine::Button>()) {
            // A box with no size must first take the sprite's size, because zero times 1.5 is
            // still zero. A 60 by 40 sprite ends up with a 90 by 60 box.
            if (button->hitBoxSize.x <= 0 || button->hitBoxSize.y <= 0) {
                const engine::Vector3 size = sprite->GetBounds().size;
                button->hitBoxSize = {size.x, size.y};
            }
            button->hitBoxSize *= 1.5f;
        }
    }
}

// On failure it returns before the course counts are touched, so the GameManager keeps the ones it
// had.
bool CourseSelect::isLoad() {
    mData = LoadCourseSelectInfo(world());
    if (!mData) return false;
    if (auto* gm = GameManager::Instance(world())) {
        gm->SetFlatCourseNum(int(mData->FlatCourseInfos().size()));
        gm->SetUpDownCourseNum(int(mData->UpdownCourseInfos().size()));
        gm->SetSpecialCourseNum(int(mData->SpecialCourseInfos().size()));
    }
    return true;
}

void CourseSelect::Open(ClassType classType) {
    gameObject().SetActive(true);
    auto* gm = GameManager::Instance(world());
    // Clears the flag TouchTutorial sets, so that a course started from here does not run as the
    // tutorial.
    if (gm) gm->SetIsTutorial(false);
    const auto* list = mData ? mData->Infos(classType) : nullptr;
    // Without loaded data, or for a class that has no list, the copy is empty and no stale courses
    // of another class remain.
    mCurrentInfo = list ? *list : std::vector<CourseInfo>{};
    mCurrentClass = classType;
    // At least 1, since the page sums below divide by it even when there are no windows.
    const int perPage = std::max(WindowsPerPage(), 1);
    // The stage number counts from 0: with 3 windows a page, stage 7 opens page 2, where it sits
    // in the second window.
    mCurrentPage = gm ? std::max(gm->StageNo(), 0) / perPage : 0;
    // Rounds up so a part-filled last page counts: 7 courses at 3 a page give (7 + 2) / 3 = 3
    // pages.
    mMaxPage = (int(mCurrentInfo.size()) + perPage - 1) / perPage;
    // A stage number past the list (a shorter list than last time) opens the last page.
    if (mMaxPage > 0 && mCurrentPage >= mMaxPage) mCurrentPage = mMaxPage - 1;
    RefreshSprites();
    if (gm) {
        // The first three courses of every class are always open.
        for (ClassType c : {ClassType::Flat, ClassType::UpDown, ClassType::Special})
            for (int s = 0; s < 3; ++s) gm->UnlockStage(c, s);
    }
    // Comes after the unlocking above, because ChangePage reads the unlock state to draw the
    // locks.
    ChangePage(mCurrentPage);
}

// The page is not range-checked here; NextPage, PrevPage and Open keep it within the list. Windows
// with no course are hidden: page 2 of 7 courses at 3 a page shows index 6 in the first window and
// hides the other two.
void CourseSelect::ChangePage(int page) {
    mCurrentPage = page;
    auto* gm = GameManager::Instance(world());
    for (int i = 0; i < WindowsPerPage(); ++i) {
        CourseInfoWindow* window = windows[size_t(i)].get();
        if (!window) continue;
        const int s = page * WindowsPerPage() + i;
        if (s < 0 || s >= int(mCurrentInfo.size())) {
            window->gameObject().SetActive(false);
            continue;
        }
        window->gameObject().SetActive(true);
        const CourseInfo& info = mCurrentInfo[size_t(s)];
        window->SetClassType(mCurrentClass);
        // The index counts from 0, the number on the window from 1.
        window->SetStageNo(s + 1);
        window->SetCourseInfo(info.limitType, info.limitNum, info.clearType, info.clearNum, info.isContinuityStrike);
        window->SetMissionCost(info.missionCost);
        window->SetMap(mCurrentClass, info.spriteNum);
        window->SetPin(GameManager::GetMissionNo(mCurrentClass, s));
        // Without a manager the rank is -1, which turns off the stars and the clear icon.
        window->SetClearRank(gm ? gm->GetClearRank(mCurrentClass, s) : -1);
        if (window->lockAdCover) window->lockAdCover->SetActive(false);
        // A course whose stage is not in the build stays locked whatever the save says.
        window->SetIsUnlock(!info.mUnplayable && gm && gm->IsUnlockStage(mCurrentClass, s));
    }
    ShowPageButtons();
}

void CourseSelect::ShowPageButtons() {
    if (prevPageButton) prevPageButton->gameObject().SetActive(mCurrentPage != 0);
    // An empty list has mMaxPage 0, and the first test keeps the next button hidden then.
    if (nextPageButton) nextPageButton->gameObject().SetActive(mMaxPage > 0 && mCurrentPage + 1 != mMaxPage);
}

void CourseSelect::NextPage() {
    if (mCurrentPage + 1 >= mMaxPage) return;  // the hidden button's click, queued before it hid
    ChangePage(mCurrentPage + 1);
}

void CourseSelect::PrevPage() {
    if (mCurrentPage <= 0) return;
    ChangePage(mCurrentPage - 1);
}

// k is the window's place on the page, turned into a list index by StageIndexOf. All checks come
// before any coin is taken, so a refused tap changes neither the money nor the chosen stage.
void CourseSelect::TouchWindow(int k) {
    auto& w = world();
    auto* gm = GameManager::Instance(w);
    const int s = StageIndexOf(k);
    if (!gm || k < 0 || k >= WindowsPerPage() || s < 0 || s >= int(mCurrentInfo.size())) return;
    const CourseInfo& info = mCurrentInfo[size_t(s)];
    // The same conditions that draw the lock in ChangePage, so a tap on a locked course does
    // nothing.
    if (info.mUnplayable || !gm->IsUnlockStage(mCurrentClass, s)) return;
    // Having exactly the cost is enough: 100 coins buy a course that costs 100.
    if (gm->PlayerMoney() < info.missionCost) {
        OpenCoinShortWindow();
        return;
    }
    // A free course (cost 0 or less) takes nothing; a negative cost never pays the player.
    if (info.missionCost > 0) gm->AddPlayerMoney(-info.missionCost);
    // Saves once the cost is taken and before the scene changes, so the charge is not left waiting
    // on the next scene.
    gm->Save();

    gm->SetStageNo(s);
    gm->SetPlayerNo(int(info.gender));
    gm->SetMissionCost(info.missionCost);
    gm->SetUnLockClass(info.unLockClass);
    gm->SetUnLockStageID(info.unlockStageID);
    // -1 means the course releases nothing. Otherwise the released course's details are copied
    // into the GameManager now, since this object's list is not handed to the next scene.
    if (info.unlockStageID != -1) {
        const ClassType c = info.unLockClass == ClassType::UpDown || info.unLockClass == ClassType::Special
                                ? info.unLockClass
                                : ClassType::Flat;
        if (const CourseInfo* next = mData ? mData->Find(c, info.unlockStageID) : nullptr) {
            gm->SetUnLockSpriteNum(next->spriteNum);
            gm->SetUnLockMissionCost(next->missionCost);
            gm->SetUnLockLimitType(next->limitType);
            gm->SetUnLockLimitNum(next->limitNum);
            gm->SetUnLockClearType(next->clearType);
            gm->SetUnLockClearNum(next->clearNum);
            gm->SetIsUnLockContinuityStrike(next->isContinuityStrike);
        } else {
            w.log().Errorf("course {} of class {} releases course {} of class {}, which is not in the list",
                           s, ClassTypeName(mCurrentClass), info.unlockStageID, ClassTypeName(c));
            // Back to "releases nothing", so the details still held from an earlier course are not
            // taken for this one's.
            gm->SetUnLockStageID(-1);
        }
    }
    gm->LoadNextScene(CourseSceneName(info, stageSecneName));
    // The mission number counts from 1 like the windows: index 0 is logged as "Mission01".
    AnalyticsService::Of(w).LogEvent(CourseClassEventName(mCurrentClass), fmt::format("Mission{:02d}", s + 1));
}

void CourseSelect::TouchTutorial() {
    auto* gm = GameManager::Instance(world());
    if (!gm) return;
    const std::string scene = stageSecneName + "000";
    // Checked before the tutorial flag is set, so a missing scene leaves both the flag and the
    // current screen as they were.
    if (!world().assets().Exists("Scenes/" + scene, {".json"})) {
        world().log().Warning("the tutorial stage " + scene + " is missing; staying in the course select");
        return;
    }
    gm->SetIsTutorial(true);
    gm->LoadNextScene(scene);
}

// Reads the coin total afresh on each call; the counter does not follow later changes until this
// runs again.
void CourseSelect::RefreshSprites() {
    auto* gm = GameManager::Instance(world());
    if (coinNum && gm) coinNum->SetNum(gm->PlayerMoney());
}

void CourseSelect::OpenCoinShortWindow() {
    if (coinShortWindow) coinShortWindow->SetActive(true);
}

void CourseSelect::CloseCoinShortWindow() {
    if (coinShortWindow) coinShortWindow->SetActive(false);
}

// The course data, the current class and the page numbers are not registered: isLoad, Open and
// ChangePage set them at run time.
void CourseSelect::Reflect(engine::TypeInfo<CourseSelect>& t) {
    t.Field("stageSecneName", &CourseSelect::stageSecneName);
    t.Field("windows", &CourseSelect::windows);
    t.Field("nextPageButton", &CourseSelect::nextPageButton);
    t.Field("prevPageButton", &CourseSelect::prevPageButton);
    t.Field("coinNum", &CourseSelect::coinNum);
    t.Field("coinShortWindow", &CourseSelect::coinShortWindow);
    t.Method("NextPage", &CourseSelect::NextPage);
    t.Method("PrevPage", &CourseSelect::PrevPage);
    t.Method("TouchWindow0", &CourseSelect::TouchWindow0);
    t.Method("TouchWindow1", &CourseSelect::TouchWindow1);
    t.Method("TouchWindow2", &CourseSelect::TouchWindow2);
    t.Method("TouchTutorial", &CourseSelect::TouchTutorial);
    t.Method("RefreshSprites", &CourseSelect::RefreshSprites);
    t.Method("OpenCoinShortWindow", &CourseSelect::OpenCoinShortWindow);
    t.Method("CloseCoinShortWindow", &CourseSelect::CloseCoinShortWindow);
}

}  // namespace game

using game::CourseSelect;
ENGINE_REGISTER_COMPONENT(CourseSelect);
