#include "game/hud/production_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/core/game_manager.h"
#include "game/stage/stage_flow_base.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::GameObject>& banner, bool shown) {
    if (banner) banner->SetActive(shown);
}
}  // namespace

void ProductionManager::Reflect(engine::TypeInfo<ProductionManager>& t) {
    t.Field("OBAnimation", &ProductionManager::OBAnimation);
    t.Field("MissionFaildAnimation", &ProductionManager::MissionFaildAnimation);
    t.Field("MissionClearAnimation", &ProductionManager::MissionClearAnimation);
    t.Field("FailedAnimation", &ProductionManager::FailedAnimation);
    t.Field("timeOverAnimation", &ProductionManager::timeOverAnimation);
    t.Field("courceClearedAnimation", &ProductionManager::courceClearedAnimation);
    t.Field("holeInOneAnimation", &ProductionManager::holeInOneAnimation);
    t.Field("retryAnimation", &ProductionManager::retryAnimation);
    t.Field("TutorialAnimation", &ProductionManager::TutorialAnimation);
    t.Field("TutorialCompleted", &ProductionManager::TutorialCompleted);
    // Start operations bound in the scene, and the end operations the animations call on completion.
    t.Method("StartOBAnimation", &ProductionManager::StartOBAnimation);
    t.Method("EndOBAnimation", &ProductionManager::EndOBAnimation);
    t.Method("EndMissionFailfdAnimation", &ProductionManager::EndMissionFailfdAnimation);
    t.Method("EndMissionClearAnimation", &ProductionManager::EndMissionClearAnimation);
    t.Method("StartFailedAnimation", &ProductionManager::StartFailedAnimation);
    t.Method("StartTimeOverAnimation", &ProductionManager::StartTimeOverAnimation);
    t.Method("EndTimeOverAnimation", &ProductionManager::EndTimeOverAnimation);
    t.Method("StartCourceClearedAnimation", &ProductionManager::StartCourceClearedAnimation);
    t.Method("EndCourceClearedAnimation", &ProductionManager::EndCourceClearedAnimation);
    t.Method("StartHoleInOneAnimation", &ProductionManager::StartHoleInOneAnimation);
    t.Method("StartRetryAnimation", &ProductionManager::StartRetryAnimation);
    t.Method("EndRetryAnimation", &ProductionManager::EndRetryAnimation);
    t.Method("EndTutorialAnimation", &ProductionManager::EndTutorialAnimation);
    t.Method("EndTutorialCompletedAnimation", &ProductionManager::EndTutorialCompletedAnimation);
}
ENGINE_REGISTER_COMPONENT(ProductionManager);

void ProductionManager::StageGameOver() {
    if (auto* stage = StageFlowBase::Instance(world())) stage->GameOver();
}

void ProductionManager::StartOBAnimation() {
    Show(OBAnimation, true);
}
void ProductionManager::EndOBAnimation() {
    StageGameOver();
}
void ProductionManager::StartMissionFailfdAnimation() {
    Show(MissionFaildAnimation, true);
}
void ProductionManager::EndMissionFailfdAnimation() {
    StageGameOver();
}
void ProductionManager::StartMissionClearAnimation() {
    Show(MissionClearAnimation, true);
}
void ProductionManager::StartFailedAnimation() {
    Show(FailedAnimation, true);
}
void ProductionManager::StartTimeOverAnimation() {
    Show(timeOverAnimation, true);
}
void ProductionManager::EndTimeOverAnimation() {
    StageGameOver();
}
void ProductionManager::StartCourceClearedAnimation() {
    Show(courceClearedAnimation, true);
}
void ProductionManager::StartHoleInOneAnimation() {
    Show(holeInOneAnimation, true);
}

void ProductionManager::StartRetryAnimation() {
    if (auto* gm = GameManager::Instance(world())) gm->SetIsPause(true);
    world().time().timeScale = 1.0f;  // the banner itself plays on
    Show(retryAnimation, true);
}

void ProductionManager::EndRetryAnimation() {
    if (auto* gm = GameManager::Instance(world())) gm->SetIsPause(false);
    Show(retryAnimation, false);
}

void ProductionManager::StartTutorialAnimation() {
    Show(TutorialAnimation, true);
}
void ProductionManager::EndTutorialAnimation() {
    Show(TutorialAnimation, false);
}
void ProductionManager::StartTutorialCompletedAnimation() {
    Show(TutorialCompleted, true);
}

}  // namespace game
