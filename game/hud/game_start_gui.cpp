/*
 * Leads from the introduction page to play in a fixed order: ReadyStart, GoStart, GameMainStart.
 * The animations started in one step report back to the next, and a step whose animation is
 * unassigned moves on at once. While the object is active it holds the stage's clock;
 * GameMainStart releases it and opens the main HUD.
 */
#include "game/hud/game_start_gui.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/core/game_manager.h"
#include "game/hud/in_game_gui_manager.h"
#include "game/stage/stage_flow_base.h"
#include "game/ui/fall_bouncing_animation.h"
#include "game/ui/language.h"
#include "game/ui/scale_bouncing_animation.h"
#include "game/ui/sprite_alpha_bouncing_animation.h"

namespace game {

void GameStartGUI::Reflect(engine::TypeInfo<GameStartGUI>& t) {
    t.Field("IntroductionGUI_jp", &GameStartGUI::IntroductionGUI_jp);
    t.Field("IntroductionGUI_en", &GameStartGUI::IntroductionGUI_en);
    t.Field("ruleWindow", &GameStartGUI::ruleWindow);
    t.Field("goScale", &GameStartGUI::goScale);
    t.Field("goAlpha", &GameStartGUI::goAlpha);
    t.Field("readyMove", &GameStartGUI::readyMove);
    t.Field("touchMask", &GameStartGUI::touchMask);
    t.Method("ReadyStart", &GameStartGUI::ReadyStart);
    t.Method("GoStart", &GameStartGUI::GoStart);
    t.Method("GameMainStart", &GameStartGUI::GameMainStart);
    t.Method("ChangeText", &GameStartGUI::ChangeText);
}
ENGINE_REGISTER_COMPONENT(GameStartGUI);

void GameStartGUI::Start() {
    auto* gm = GameManager::Instance(world());
    // In the tutorial no introduction page is opened here.
    if (gm && gm->IsTutorial()) return;
    const bool japanese = IsJapanese(world());
    auto& page = japanese ? IntroductionGUI_jp : IntroductionGUI_en;
    if (page) page->SetActive(true);
}

// Repeated every frame, so a clock switched on elsewhere is stopped again while this object is
// active.
void GameStartGUI::Update() {
    // Time does not count while the start is up.
    if (auto* stage = StageFlowBase::Instance(world())) stage->SetIsUpdateTime(false);
}

void GameStartGUI::ReadyStart() {
    // Arms GameMainStart, which does nothing until this is set.
    mRunning = true;
    if (touchMask) touchMask->SetActive(true);
    if (auto* hud = InGameGUIManager::Instance(world())) hud->CloseMainGUI();
    if (IntroductionGUI_jp) IntroductionGUI_jp->SetActive(false);
    if (IntroductionGUI_en) IntroductionGUI_en->SetActive(false);
    if (readyMove) {
        readyMove->gameObject().SetActive(true);
        readyMove->StartAnimation(engine::Vector2(1, 1));
    } else {
        GoStart();
    }
}

void GameStartGUI::GoStart() {
    // The fall calls back after each of its steps: go only once the last one has landed.
    if (readyMove && readyMove->AnimCount() < int(readyMove->targetPositions.size())) return;
    if (readyMove) readyMove->gameObject().SetActive(false);
    if (goScale) {
        goScale->gameObject().SetActive(true);
        goScale->StartAnimation();
    }
    if (goAlpha) goAlpha->StartAnimation();
    // With neither animation there is nothing to report an end, so play starts directly.
    if (!goScale && !goAlpha) GameMainStart();
}

void GameStartGUI::GameMainStart() {
    if (!mRunning) return;  // the scale and the fade may both report their end
    mRunning = false;
    // Deactivated before the clock is released, since Update would otherwise stop it again.
    gameObject().SetActive(false);
    if (touchMask) touchMask->SetActive(false);
    auto* stage = StageFlowBase::Instance(world());
    if (stage) {
        stage->SetIsUpdateTime(true);
        stage->CompleteFadeIn();
    }
    auto* hud = InGameGUIManager::Instance(world());
    if (!hud) return;
    hud->ShowMainGUI();
    if (stage) {
        const BallParamType slot = stage->GetCurrentBallType();
        // Checked after the main HUD is up. The normal ball is exempt; any other ball with no life
        // left brings up the repair window.
        if (slot != BallParamType::Normal && stage->GetBallLife(slot) == 0) hud->OpenRepairPleaseWindow();
    }
}

}  // namespace game
