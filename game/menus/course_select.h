#pragma once
// CourseSelect: the pages of course windows of one class. It shows each course's number, frame,
// thumbnail, pin set, mission, stars, cost and lock; a touch on an unlocked course the player can
// pay for takes the cost and loads its stage, and tells the game manager which course clearing it
// will release (the result screen shows and unlocks that one).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/gui/sprite.h"
#include "game/core/game_types.h"
#include "game/menus/course_info_window.h"
#include "game/menus/course_select_excel_data.h"

namespace game {

class CourseSelect final : public engine::Behaviour {
  public:
    std::string stageSecneName = "Stage";
    std::vector<engine::Ref<CourseInfoWindow>> windows;  // one page, in order
    engine::Ref<engine::Sprite> nextPageButton;
    engine::Ref<engine::Sprite> prevPageButton;
    engine::Ref<NumberCounterPort> coinNum;  // the player's coins
    engine::Ref<engine::GameObject> coinShortWindow;

    std::shared_ptr<CourseSelectExcelData> mData;
    ClassType mCurrentClass = ClassType::Num;
    std::vector<CourseInfo> mCurrentInfo;
    int mCurrentPage = 0;
    int mMaxPage = 0;

    void Awake() override;

    // Loads the course list; false (and the error line) when it is missing or malformed.
    bool isLoad();
    void Open(ClassType classType);
    void ChangePage(int page);
    void NextPage();
    void PrevPage();
    void TouchWindow0() { TouchWindow(0); }
    void TouchWindow1() { TouchWindow(1); }
    void TouchWindow2() { TouchWindow(2); }
    void TouchTutorial();
    void RefreshSprites();
    void OpenCoinShortWindow();
    void CloseCoinShortWindow();

    int WindowsPerPage() const { return int(windows.size()); }
    // Course index shown by window k of the current page.
    int StageIndexOf(int k) const { return mCurrentPage * WindowsPerPage() + k; }

    static void Reflect(engine::TypeInfo<CourseSelect>& t);

  private:
    void TouchWindow(int k);
    void ShowPageButtons();
};

// Analytics names of a class ("FlatCourse", "UpDownCourse", "SpecialCourse"); empty for Num.
std::string CourseClassEventName(ClassType classType);

}  // namespace game
