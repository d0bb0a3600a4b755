#include "game/menus/title_gui_manager.h"

#include "game/core/game_manager.h"
#include "game/menus/title_manager.h"

namespace game {

void TitleGUIManager::TouchGameStart() {
    auto* gm = GameManager::Instance(world());
    if (gm && gm->IsTutorialPlayed()) {
        if (auto* title = TitleManager::Instance(world())) title->TitleEnd();
    } else if (gm) {
        gm->SetIsTutorial(true);
        OpenTutorial();
    }
    // A second press cannot start a second scene change.
    if (gameStartButton) gameStartButton->SetActive(false);
}

void TitleGUIManager::OpenTutorial() {
    if (tutorialWindow) tutorialWindow->SetActive(true);
}

void TitleGUIManager::TouchTutorialNext() {
    if (!tutorialText || tutorialText->IsLasPage()) {
        CloseTutorial();
        return;
    }
    tutorialText->NextPage();
}

void TitleGUIManager::CloseTutorial() {
    if (tutorialWindow) tutorialWindow->SetActive(false);
    if (gameStartButton) gameStartButton->SetActive(false);
    auto* gm = GameManager::Instance(world());
    if (!gm) return;
    auto& w = world();
    if (w.assets().Exists(std::string("Scenes/") + TutorialScene, {".json"})) {
        gm->LoadNextScene(TutorialScene);
        return;
    }
    // The tutorial stage is not in this build: the player goes on to the courses instead, and
    // is offered the tutorial again next time, since it was never played.
    w.log().Warning(std::string("the tutorial stage ") + TutorialScene + " is missing; going to " + FallbackScene);
    gm->SetIsTutorial(false);
    gm->LoadNextScene(FallbackScene);
}

void TitleGUIManager::Reflect(engine::TypeInfo<TitleGUIManager>& t) {
    t.Field("tutorialWindow", &TitleGUIManager::tutorialWindow);
    t.Field("gameStartButton", &TitleGUIManager::gameStartButton);
    t.Field("tutorialText", &TitleGUIManager::tutorialText);
    t.Method("TouchGameStart", &TitleGUIManager::TouchGameStart);
    t.Method("OpenTutorial", &TitleGUIManager::OpenTutorial);
    t.Method("TouchTutorialNext", &TitleGUIManager::TouchTutorialNext);
    t.Method("CloseTutorial", &TitleGUIManager::CloseTutorial);
}

}  // namespace game

using game::TitleGUIManager;
ENGINE_REGISTER_COMPONENT(TitleGUIManager);
