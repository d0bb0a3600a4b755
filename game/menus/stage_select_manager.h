#pragma once
// StageSelectManager: the stage select scene. It opens on the class select (or, back from a
// stage, on the course select of the class just played), and runs the options panel with the
// two volume sliders, the game-service sign-in and sign-out windows, the more-games window and
// the tutorial button.
#include <string>

#include "engine/core/world.h"
#include "game/core/singleton_behaviour.h"
#include "game/menus/course_select.h"

namespace game {

class StageSelectManager final : public SingletonBehaviour<StageSelectManager> {
  public:
    static constexpr const char* TutorialScene = "Stage000";

    engine::Ref<engine::GameObject> classSelectGUI;
    engine::Ref<CourseSelect> courseSelect;
    engine::Ref<engine::GameObject> optionGUI;
    engine::Ref<engine::GameObject> controlsGUI;  // the controls page, over the options
    engine::Ref<engine::GameObject> moregamesWindow;
    engine::Ref<engine::GameObject> logOutButton;
    engine::Ref<engine::GameObject> logOutWindow;
    engine::Ref<engine::GameObject> LoginWindow;
    engine::Ref<engine::GameObject> bgmVolume;
    engine::Ref<engine::GameObject> seVolume;
    engine::Ref<engine::GameObject> loadErrorWindow;  // shown when the course list cannot be read
    engine::Vector3 volumeOffset{0, 0, 0};             // layout offset of the two sliders
    std::string moregamesBaseUrl = "https://strike-isles.example/";
    int selectSocial = 0;  // 0 none, 1 achievements, 2 leaderboards, once signed in

    void Start() override;
    void Update() override;

    void OpenLightCourseSelect() { OpenCourseSelect(ClassType::Flat); }
    void OpenMiddleCourseSelect() { OpenCourseSelect(ClassType::UpDown); }
    void OpenHeavyCourseSelect() { OpenCourseSelect(ClassType::Special); }
    void CloseCourseSelect();
    void OpenOption();
    void CloseOption();
    void OpenControls();
    void CloseControls();
    void OpenAchievements();
    void OpenLeaderboardUI();
    void OpenMoregames();
    void CloseMoregamesWindow();
    void DisplayMoregames();
    void LoginTouchOK();
    void LoginTouchCancel();
    void TouchLogOutButton();
    void LogOutOK();
    void LogOutCansel();
    void TouchTutorial();
    void CompleteFadeIn() {}
    void CloseInterstitial(const std::string& msg);
    void CloseLoadErrorWindow();

    // The more-games address for this platform and language.
    std::string MoregamesUrl() const;
    bool CourseListLoaded() const { return mLoaded; }

    static void Reflect(engine::TypeInfo<StageSelectManager>& t);

  private:
    void OpenCourseSelect(ClassType classType);
    bool mLoaded = false;
};

}  // namespace game
