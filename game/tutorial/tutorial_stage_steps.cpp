/*
 * Makes one-off changes to the HUD, the camera and the player as windows open and close. The pin
 * overview is opened by one step and closed by a later one, and the ready/go display is started by
 * the guide's End or, failing that, by the practice step's SetUp. These steps therefore depend on
 * the window order, except where the practice step makes up for a skip.
 */
#include "game/tutorial/tutorial_stage_steps.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/actors/player.h"
#include "game/hud/game_start_gui.h"
#include "game/hud/in_game_gui_manager.h"
#include "game/hud/production_manager.h"
#include "game/stage/stage_flow_base.h"

namespace game {

// Replaces the base SetUp, so it has to hide the vanish objects itself. InGameGUIManager::Instance
// is asked only after a search has found a HUD in the scene.
void TutorialPinZoom2::SetUp() {
    if (world().FindObjectOfType<InGameGUIManager>())
        if (auto* hud = InGameGUIManager::Instance(world())) hud->ShowPinZoom();
    ShowVanishObjects(false);
}

void TutorialPinZoom3::SetUp() {
    if (auto* stage = Stage()) stage->ChangeLookdownCameraTarget();
    ShowVanishObjects(false);
}

void TutorialPinZoom3::End() {
    if (world().FindObjectOfType<InGameGUIManager>())
        if (auto* hud = InGameGUIManager::Instance(world())) hud->ClosePinZoom();
    ShowVanishObjects(true);
}

void TutorialPractice::Reflect(engine::TypeInfo<TutorialPractice>& t) {
    t.Inherit<TutorialStep>();
    t.Field("gameStart", &TutorialPractice::gameStart);
}

void TutorialPractice::SetUp() {
    if (auto* player = StagePlayer()) player->StartIdle();
    ShowVanishObjects(false);
    // Reached by the skip, the guide before it never ran: put the view back (the skip may have
    // left the pin overview open) and start the ready/go it would have started.
    if (gameStart && !gameStart->IsRunning()) {
        if (world().FindObjectOfType<InGameGUIManager>())
            if (auto* hud = InGameGUIManager::Instance(world())) hud->ClosePinZoom();
        // The camera goes back to the player before the ready/go display is activated and started.
        if (auto* stage = Stage()) stage->TutorialStartPlayerCamera();
        gameStart->gameObject().SetActive(true);
        gameStart->ReadyStart();
    }
}

void TutorialPracticeGuide::Reflect(engine::TypeInfo<TutorialPracticeGuide>& t) {
    t.Inherit<TutorialStep>();
    t.Field("gameStart", &TutorialPracticeGuide::gameStart);
}

void TutorialPracticeGuide::End() {
    // Done before the gameStart check, so the hidden objects come back even when no display is
    // assigned.
    ShowVanishObjects(true);
    if (!gameStart) return;
    gameStart->gameObject().SetActive(true);
    gameStart->ReadyStart();
}

// Without a ProductionManager in the scene the window still hides its objects and just plays no
// animation.
void TutorialEnd::SetUp() {
    ShowVanishObjects(false);
    if (world().FindObjectOfType<ProductionManager>())
        if (auto* productions = ProductionManager::Instance(world())) productions->StartTutorialCompletedAnimation();
}

}  // namespace game

using namespace game;
ENGINE_REGISTER_COMPONENT(TutorialPinZoom2);
ENGINE_REGISTER_COMPONENT(TutorialPinZoom3);
ENGINE_REGISTER_COMPONENT(TutorialPractice);
ENGINE_REGISTER_COMPONENT(TutorialPracticeGuide);
ENGINE_REGISTER_COMPONENT(TutorialEnd);
