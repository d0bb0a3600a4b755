/*
 * Steps through a list of windows by index, with windowCount as the position that the touch, the
 * skip and the end share. Awake sets which windows are visible, and Start fills the ball slots
 * before it opens window 0. TouchToNext and SkipTutorilStart close the current window before they
 * show another, so a step's End runs before the next window is activated. When no window is left
 * they call Finish, which leaves the scene change to Update by raising a flag.
 */
#include "game/tutorial/tutorial_gui_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/actors/actor_hub.h"
#include "game/actors/ball_param.h"
#include "game/core/game_manager.h"
#include "game/tutorial/full_screen_touch.h"
#include "game/tutorial/tutorial_step.h"
#include "game/ui/fade.h"

namespace game {

void TutorialGUIManager::Reflect(engine::TypeInfo<TutorialGUIManager>& t) {
    t.Field("AllWindows", &TutorialGUIManager::AllWindows);
    t.Field("ballParam", &TutorialGUIManager::ballParam);
    t.Field("nextIcon", &TutorialGUIManager::nextIcon);
    t.Method("TouchToNext", &TutorialGUIManager::TouchToNext);
    t.Method("SkipTutorilStart", &TutorialGUIManager::SkipTutorilStart);
    t.Method("CloseInterstitial", &TutorialGUIManager::CloseInterstitial);
}

TutorialGUIManager* TutorialGUIManager::Instance(engine::World& w) {
    return w.FindObjectOfType<TutorialGUIManager>();
}

// Window 0 is shown when the scene opens; every other window waits hidden.
void TutorialGUIManager::Awake() {
    for (size_t i = 0; i < AllWindows.size(); ++i)
        if (AllWindows[i]) AllWindows[i]->SetActive(i == 0);
    if (auto* go = world().Find(SkipButtonPath)) mSkipButton = engine::Ref<engine::GameObject>(go);
}

void TutorialGUIManager::Start() {
    GameManager* gm = hub::Game(world());
    // A next scene name without "000" leaves the flag as it was.
    if (gm && gm->NextSceneName().find("000") != std::string::npos) gm->SetIsTutorial(true);
    if (Fade* fade = Fade::Instance(world())) {
        fade->SetFilterActive(true);
        fade->FadeIn();
    }
    // Finish runs here before RepairSlots, so mRepaired is still false and no lives are taken from
    // the slots.
    if (AllWindows.empty()) {
        world().log().Error("TutorialGUIManager: AllWindows is empty; the tutorial ends at once");
        Finish();
        return;
    }
    RepairSlots();
    ShowWindow(0);
}

void TutorialGUIManager::Update() {
    if (mIsTutorialEnd) {
        // Cleared before the load so that one finished tutorial requests the scene once, however
        // many updates follow.
        mIsTutorialEnd = false;
        if (GameManager* gm = hub::Game(world())) gm->LoadNextScene(NextSceneName);
    }
}

// Keeps the number TutorialRepair returns for each slot so that Finish can pass the same number to
// TutorialSubLife. A missing slot keeps its 0.
void TutorialGUIManager::RepairSlots() {
    mRepaired = true;
    for (size_t i = 0; i < repairNum.size(); ++i) {
        BallParam* slot = i < ballParam.size() ? ballParam[i].get() : nullptr;
        if (!slot) continue;
        slot->BindSaveLife();
        repairNum[i] = slot->TutorialRepair();
        world().log().Infof("tutorial: slot {} filled by {}", i, repairNum[i]);
    }
}

engine::GameObject* TutorialGUIManager::CurrentWindow() const {
    if (windowCount < 0 || windowCount >= int(AllWindows.size())) return nullptr;
    return AllWindows[windowCount].get();
}

// True while either mask of the current window's step is active in the hierarchy. After Finish,
// and for a window without a step, it is false.
bool TutorialGUIManager::HoldsScreen() const {
    engine::GameObject* window = mFinished ? nullptr : CurrentWindow();
    auto* step = window ? window->GetComponent<TutorialStep>() : nullptr;
    if (!step) return false;
    for (FullScreenTouch* mask : {step->subMask.get(), step->mainMask.get()})
        if (mask && mask->gameObject().activeInHierarchy()) return true;
    return false;
}

engine::GameObject* TutorialGUIManager::SkipButton() const {
    return mSkipButton.get();
}

void TutorialGUIManager::CloseWindow(int index) {
    if (index < 0 || index >= int(AllWindows.size()) || !AllWindows[index]) return;
    engine::GameObject& window = *AllWindows[index];
    world().SendMessage(window, "End");
    window.SetActive(false);
}

void TutorialGUIManager::ShowWindow(int index) {
    if (index < 0 || index >= int(AllWindows.size()) || !AllWindows[index]) return;
    engine::GameObject& window = *AllWindows[index];
    window.SetActive(true);
    world().log().Infof("tutorial window {}: {}", index, window.name);
    if (!nextIcon) return;
    // A window without a "Window" child leaves the icon where it was.
    if (engine::Transform* frame = window.transform().Find("Window"))
        nextIcon->transform().SetParent(frame, false);
}

void TutorialGUIManager::TouchToNext() {
    if (mFinished) return;
    CloseWindow(windowCount);
    ++windowCount;
    // Equality is enough because windowCount rises by one per touch: the touch on window 16 makes
    // it 17 and hides the button.
    if (windowCount == SkipVanishWindow && SkipButton()) SkipButton()->SetActive(false);
    if (windowCount < int(AllWindows.size())) {
        ShowWindow(windowCount);
        return;
    }
    Finish();
}

void TutorialGUIManager::SkipTutorilStart() {
    if (mFinished) return;
    CloseWindow(windowCount);
    if (SkipButton()) SkipButton()->SetActive(false);
    // With 20 windows the target is 18, which leaves window 19 for the next touch and the end for
    // the one after.
    const int target = int(AllWindows.size()) - 2;
    if (target < 0) {
        // Fewer than two windows: nothing left to show, the tutorial is over.
        world().log().Error("TutorialGUIManager: fewer than two windows to skip to; ending the tutorial");
        // One past the last index, so CurrentWindow returns null as it does after a normal end.
        windowCount = int(AllWindows.size());
        Finish();
        return;
    }
    windowCount = target;
    ShowWindow(windowCount);
}

void TutorialGUIManager::Finish() {
    if (mFinished) return;
    mFinished = true;
    GameManager* gm = hub::Game(world());
    if (gm) {
        // The tutorial flag is cleared and the lives are handed back ahead of Save, because the
        // flag holds the save files back while it is set.
        gm->SetIsTutorialPlayed(true);
        gm->SetIsTutorial(false);
        gm->SetClassType(ClassType::Num);
    }
    if (mRepaired) {
        for (size_t i = 0; i < repairNum.size() && i < ballParam.size(); ++i)
            if (ballParam[i]) ballParam[i]->TutorialSubLife(repairNum[i]);
    }
    mIsTutorialEnd = true;
    world().log().Info("tutorial end");
    if (gm) gm->Save();
}

// Only logs the message; the window position and the tutorial state stay untouched.
void TutorialGUIManager::CloseInterstitial(std::string msg) {
    world().log().Info("TutorialGUIManager CloseInterstitial called " + msg);
}

}  // namespace game

using game::TutorialGUIManager;
ENGINE_REGISTER_COMPONENT(TutorialGUIManager);
