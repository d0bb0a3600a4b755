/*
 * Runs the stage select scene by switching its panels on and off in answer to handlers called by
 * name through reflection. Start settles once whether the course list is usable and picks the
 * first panel. Opening a class stores it in the game manager, which lets a later Start return to
 * that page. Game-service screens work in two steps: a button records the wish in selectSocial,
 * and Update opens the screen as soon as the player is signed in, whether that was already so or
 * follows from the login window.
 */
#include "game/menus/stage_select_manager.h"

#include "game/core/analytics_service.h"
#include "game/core/game_manager.h"
#include "game/social/social_manager.h"
#include "game/sound/sound_manager.h"
#include "game/ui/fade.h"

namespace game {

void StageSelectManager::Start() {
    auto& w = world();
    auto* gm = GameManager::Instance(w);
    // Hidden first, so that the page shows only if the branch below opens it.
    if (courseSelect) courseSelect->gameObject().SetActive(false);
    if (gm) gm->SetRetryCount(0);
    // Read once and kept for the life of the scene; OpenCourseSelect relies on it to refuse a
    // class without a list.
    mLoaded = courseSelect && courseSelect->isLoad();
    if (!mLoaded) {
        // The class select stays, with a word to the player instead of empty pages.
        if (classSelectGUI) classSelectGUI->SetActive(true);
        if (loadErrorWindow) loadErrorWindow->SetActive(true);
    } else if (gm && !gm->IsTutorial() && IsPlayableClass(gm->GetClassType())) {
        // Back from a stage: the page of the course just played.
        if (classSelectGUI) classSelectGUI->SetActive(false);
        // courseSelect needs no null check here, because mLoaded is true only when it is set.
        courseSelect->Open(gm->GetClassType());
    }
    // The offset is added to the current position, so running this a second time would move the
    // sliders again.
    for (auto* v : {bgmVolume.get(), seVolume.get()})
        if (v) v->transform().SetLocalPosition(v->transform().localPosition() + volumeOffset);
    // Stage IDs start at 0, so this keeps the first course of each class open, even in a new save.
    if (gm)
        for (ClassType c : {ClassType::Flat, ClassType::UpDown, ClassType::Special}) gm->UnlockStage(c, 0);
    if (auto* sound = SoundManager::Instance(w)) sound->PlayBGM("TitleBGM", BGMType::Primary);
    // The fade gets its callback as a name, which has to match the "CompleteFadeIn" entry in
    // Reflect.
    if (auto* fade = Fade::Instance(w)) fade->FadeIn(fade->DefaultFadeTime(), &gameObject(), "CompleteFadeIn");
}

void StageSelectManager::Update() {
    // Quietly: a scene without the service manager (a test's) just has no sign-out button.
    auto* social = SocialManager::IsAlive(world()) ? SocialManager::Instance(world()) : nullptr;
    const bool signedIn = social && social->Authenticated();
    // Comparing first limits SetActive to the updates where the sign-in state has changed.
    if (logOutButton && logOutButton->activeSelf() != signedIn) logOutButton->SetActive(signedIn);
    if (signedIn && (selectSocial == 1 || selectSocial == 2)) {
        const int which = selectSocial;
        // Cleared before the screen opens, so one press opens it once and not on every update.
        selectSocial = 0;
        if (which == 1)
            social->ShowAchievementsUI();
        else
            social->ShowLeaderboardUI();
    }
}

void StageSelectManager::OpenCourseSelect(ClassType classType) {
    if (!mLoaded) return;  // nothing to show; the error window says so
    if (classSelectGUI) classSelectGUI->SetActive(false);
    if (courseSelect) courseSelect->Open(classType);
    // Start reads this class when the player returns from a stage, to reopen the same page.
    if (auto* gm = GameManager::Instance(world())) gm->SetClassType(classType);
    AnalyticsService::Of(world()).LogEvent("CourseSelect", CourseClassEventName(classType));
}

void StageSelectManager::CloseCourseSelect() {
    // Leaving the course page also drops the stage choice, back to 0.
    if (auto* gm = GameManager::Instance(world())) gm->SetStageNo(0);
    if (courseSelect) courseSelect->gameObject().SetActive(false);
    if (classSelectGUI) classSelectGUI->SetActive(true);
}

void StageSelectManager::OpenOption() {
    if (classSelectGUI) classSelectGUI->SetActive(false);
    if (optionGUI) optionGUI->SetActive(true);
}

void StageSelectManager::CloseOption() {
    if (optionGUI) optionGUI->SetActive(false);
    if (classSelectGUI) classSelectGUI->SetActive(true);
    // The sliders do not save; the volumes are kept from here.
    if (auto* gm = GameManager::Instance(world())) gm->Save();
}

// The options panel stays active underneath, so closing the controls page returns to it.
void StageSelectManager::OpenControls() {
    if (controlsGUI) controlsGUI->SetActive(true);
}

void StageSelectManager::CloseControls() {
    if (controlsGUI) controlsGUI->SetActive(false);
}

// For a player already signed in no window appears, and the next Update opens the screen.
// Otherwise the request waits through the sign-in, until it succeeds or LoginTouchCancel drops it.
void StageSelectManager::OpenAchievements() {
    // The service's screen opens once the player is signed in; a sign-in is asked for first.
    selectSocial = 1;
    if (auto* social = SocialManager::Instance(world()); !social || !social->Authenticated()) {
        if (LoginWindow) LoginWindow->SetActive(true);
    }
}

// Shares selectSocial with the achievements button, so the later of two pending requests replaces
// the earlier.
void StageSelectManager::OpenLeaderboardUI() {
    selectSocial = 2;
    if (auto* social = SocialManager::Instance(world()); !social || !social->Authenticated()) {
        if (LoginWindow) LoginWindow->SetActive(true);
    }
}

void StageSelectManager::OpenMoregames() {
    if (moregamesWindow) moregamesWindow->SetActive(true);
}

void StageSelectManager::CloseMoregamesWindow() {
    if (moregamesWindow) moregamesWindow->SetActive(false);
}

// The platform tokens here differ from links::PlatformWord, and only Japanese gets a suffix:
// Android gives "apps/gp_jp.html" in Japanese and "apps/gp.html" otherwise. The const_cast is
// there to reach world() from a const method; the platform is only read.
std::string StageSelectManager::MoregamesUrl() const {
    const auto& pf = const_cast<StageSelectManager*>(this)->world().platform();
    const char* token = pf.kind == engine::PlatformKind::IOS       ? "ios"
                        : pf.kind == engine::PlatformKind::Android ? "gp"
                                                                   : "ipad";
    const bool japanese = pf.language == engine::SystemLanguage::Japanese;
    return moregamesBaseUrl + "apps/" + token + (japanese ? "_jp" : "") + ".html";
}

void StageSelectManager::DisplayMoregames() {
    const std::string url = MoregamesUrl();
    auto& pf = world().platform();
    // An unset opener is tested before the call, and it ends in the same warning as a failed open.
    if (!pf.openUrl || !pf.openUrl(url)) world().log().Warning("could not open " + url);
    // The window closes whether or not the page could be opened.
    CloseMoregamesWindow();
}

// selectSocial is left set, so the requested screen still opens when the sign-in completes, even
// though this window is already closed.
void StageSelectManager::LoginTouchOK() {
    if (auto* social = SocialManager::Instance(world())) social->LogIn();
    if (LoginWindow) LoginWindow->SetActive(false);
}

void StageSelectManager::LoginTouchCancel() {
    if (LoginWindow) LoginWindow->SetActive(false);
    // Without this reset, a sign-in made later for another reason would open the screen the player
    // had given up.
    selectSocial = 0;
}

void StageSelectManager::TouchLogOutButton() {
    if (logOutWindow) logOutWindow->SetActive(true);
}

// The sign-out button is not touched here; Update hides it once Authenticated turns false.
void StageSelectManager::LogOutOK() {
    if (auto* social = SocialManager::Instance(world())) social->LogOut();
    if (logOutWindow) logOutWindow->SetActive(false);
}

void StageSelectManager::LogOutCansel() {
    if (logOutWindow) logOutWindow->SetActive(false);
}

void StageSelectManager::TouchTutorial() {
    auto* gm = GameManager::Instance(world());
    if (!gm) return;
    // Tested before any state changes, so a missing "Scenes/Stage000.json" leaves the player here
    // with the tutorial flag unset by this press.
    if (!world().assets().Exists(std::string("Scenes/") + TutorialScene, {".json"})) {
        world().log().Warning(std::string("the tutorial stage ") + TutorialScene + " is missing; staying here");
        return;
    }
    // Set before the load, so the flag is in place when the tutorial scene starts. While it stays
    // set, Start in this scene shows no course page of its own accord.
    gm->SetIsTutorial(true);
    gm->LoadNextScene(TutorialScene);
}

// Only logs; the message argument is ignored.
void StageSelectManager::CloseInterstitial(const std::string&) {
    world().log().Info("adViewController CloseInterstitial called");
}

void StageSelectManager::CloseLoadErrorWindow() {
    if (loadErrorWindow) loadErrorWindow->SetActive(false);
}

// These strings are the names by which fields are filled and handlers called, so renaming a C++
// member must leave its string alone. The three class buttons are registered as separate handlers
// without arguments, each passing a fixed ClassType to the private OpenCourseSelect.
void StageSelectManager::Reflect(engine::TypeInfo<StageSelectManager>& t) {
    t.Field("classSelectGUI", &StageSelectManager::classSelectGUI);
    t.Field("courseSelect", &StageSelectManager::courseSelect);
    t.Field("optionGUI", &StageSelectManager::optionGUI);
    t.Field("controlsGUI", &StageSelectManager::controlsGUI);
    t.Field("moregamesWindow", &StageSelectManager::moregamesWindow);
    t.Field("logOutButton", &StageSelectManager::logOutButton);
    t.Field("logOutWindow", &StageSelectManager::logOutWindow);
    t.Field("LoginWindow", &StageSelectManager::LoginWindow);
    t.Field("bgmVolume", &StageSelectManager::bgmVolume);
    t.Field("seVolume", &StageSelectManager::seVolume);
    t.Field("loadErrorWindow", &StageSelectManager::loadErrorWindow);
    t.Field("volumeOffset", &StageSelectManager::volumeOffset);
    t.Field("moregamesBaseUrl", &StageSelectManager::moregamesBaseUrl);
    t.Method("OpenLightCourseSelect", &StageSelectManager::OpenLightCourseSelect);
    t.Method("OpenMiddleCourseSelect", &StageSelectManager::OpenMiddleCourseSelect);
    t.Method("OpenHeavyCourseSelect", &StageSelectManager::OpenHeavyCourseSelect);
    t.Method("CloseCourseSelect", &StageSelectManager::CloseCourseSelect);
    t.Method("OpenOption", &StageSelectManager::OpenOption);
    t.Method("CloseOption", &StageSelectManager::CloseOption);
    t.Method("OpenControls", &StageSelectManager::OpenControls);
    t.Method("CloseControls", &StageSelectManager::CloseControls);
    t.Method("OpenAchievements", &StageSelectManager::OpenAchievements);
    t.Method("OpenLeaderboardUI", &StageSelectManager::OpenLeaderboardUI);
    t.Method("OpenMoregames", &StageSelectManager::OpenMoregames);
    t.Method("CloseMoregamesWindow", &StageSelectManager::CloseMoregamesWindow);
    t.Method("DisplayMoregames", &StageSelectManager::DisplayMoregames);
    t.Method("LoginTouchOK", &StageSelectManager::LoginTouchOK);
    t.Method("LoginTouchCancel", &StageSelectManager::LoginTouchCancel);
    t.Method("TouchLogOutButton", &StageSelectManager::TouchLogOutButton);
    t.Method("LogOutOK", &StageSelectManager::LogOutOK);
    t.Method("LogOutCansel", &StageSelectManager::LogOutCansel);
    t.Method("TouchTutorial", &StageSelectManager::TouchTutorial);
    t.Method("CompleteFadeIn", &StageSelectManager::CompleteFadeIn);
    t.Method("CloseInterstitial", &StageSelectManager::CloseInterstitial);
    t.Method("CloseLoadErrorWindow", &StageSelectManager::CloseLoadErrorWindow);
}

}  // namespace game

using game::StageSelectManager;
ENGINE_REGISTER_COMPONENT(StageSelectManager);
