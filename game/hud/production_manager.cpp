/*
 * Plays the stage's banners and carries the stage on when they finish. A Start method activates
 * its banner through StartFall or StartScale, and the matching End method, called by name from the
 * animation, does the follow-up. The out-of-bounds, mission-failed and time-over banners all end
 * in the stage's GameOver. The retry banner instead brackets a pause, and the hole-in-one banner
 * is taken down by a timed coroutine.
 */
#include "game/hud/production_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/core/game_manager.h"
#include "game/stage/stage_flow_base.h"
#include "game/ui/auto_scale_sprite.h"
#include "game/ui/fall_bouncing_animation.h"
#include "game/ui/scale_bouncing_animation.h"

namespace game {

void ProductionManager::Reflect(engine::TypeInfo<ProductionManager>& t) {
    // Scene data refers to these fields and methods by the strings given here, so an odd spelling
    // has to stay unless the scenes change with it.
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
    t.Field("holeInOneShowTime", &ProductionManager::holeInOneShowTime);
    // Start operations bound in the scene, and the end operations the animations call on completion.
    t.Method("StartOBAnimation", &ProductionManager::StartOBAnimation);
    t.Method("EndOBAnimation", &ProductionManager::EndOBAnimation);
    t.Method("EndMissionFailfdAnimation", &ProductionManager::EndMissionFailfdAnimation);
    // Its body is empty; being registered lets an animation name it as its end call with no effect
    // on the stage.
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

// The return value tells the caller whether an animation is running that can report its end. On
// false no end call will come, so callers whose End method matters must invoke it themselves.
bool ProductionManager::StartFall(const engine::Ref<FallBouncingAnimation>& banner, const char* name) {
    if (!banner) {
        world().log().Errorf("production: no {} banner in the scene", name);
        return false;
    }
    engine::GameObject& go = banner->gameObject();
    // A banner without an AutoScaleSprite falls in at scale 1.
    engine::Vector2 scale{1, 1};
    if (auto* scaler = go.GetComponent<AutoScaleSprite>()) {
        scaler->Scaling(false);  // once: a banner started again keeps its scale
        scale = scaler->Scale();
    }
    // The object is activated before its animation starts, as the banner may be inactive in the
    // scene.
    go.SetActive(true);
    banner->StartAnimation(scale);
    return true;
}

void ProductionManager::StartScale(const engine::Ref<ScaleBouncingAnimation>& banner, const char* name) {
    if (!banner) {
        world().log().Errorf("production: no {} banner in the scene", name);
        return;
    }
    banner->gameObject().SetActive(true);
    banner->StartAnimation();
}

// The shared ending of the lost-stage banners; without a stage it does nothing.
void ProductionManager::StageGameOver() {
    if (auto* stage = StageFlowBase::Instance(world())) stage->GameOver();
}

// A banner that moves the stage on but is missing from the scene moves it on at once: a lost
// stage must still reach its result.
void ProductionManager::StartOBAnimation() {
    if (!StartFall(OBAnimation, "out-of-bounds")) EndOBAnimation();
}
void ProductionManager::EndOBAnimation() {
    StageGameOver();
}
void ProductionManager::StartMissionFailfdAnimation() {
    if (!StartFall(MissionFaildAnimation, "mission-failed")) EndMissionFailfdAnimation();
}
void ProductionManager::EndMissionFailfdAnimation() {
    StageGameOver();
}
// The result of StartFall is ignored because the end method has nothing to do: a missing banner
// costs only the log line.
void ProductionManager::StartMissionClearAnimation() {
    StartFall(MissionClearAnimation, "mission-clear");
}
void ProductionManager::StartFailedAnimation() {
    StartFall(FailedAnimation, "failed");
}
void ProductionManager::StartTimeOverAnimation() {
    // A missing banner ends the stage in this same call, so GameOver can run before
    // StartTimeOverAnimation returns.
    if (!StartFall(timeOverAnimation, "time-over")) EndTimeOverAnimation();
}
void ProductionManager::EndTimeOverAnimation() {
    StageGameOver();
}
void ProductionManager::StartCourceClearedAnimation() {
    StartScale(courceClearedAnimation, "course-cleared");
}
void ProductionManager::StartHoleInOneAnimation() {
    if (holeInOneAnimation) {
        // Every sink pops the banner from its small start size again.
        engine::Transform& t = holeInOneAnimation->transform();
        // The scale is captured on the first call only, before this manager has started the pop.
        // Later calls restore it, since the transform may by then hold whatever scale the
        // animation left.
        if (!mHaveHoleInOneStartScale) mHoleInOneStartScale = t.localScale(), mHaveHoleInOneStartScale = true;
        t.SetLocalScale(mHoleInOneStartScale);
    }
    StartScale(holeInOneAnimation, "hole-in-one");
    // Restarts the hide timer. With 2.5 seconds and sinks at 0 and 2, the first timer would hide
    // the second banner at 2.5, after half a second; stopped and started anew, the banner leaves
    // at 4.5. The name must match the one given to StartCoroutine.
    StopCoroutine("HideHoleInOne");
    if (holeInOneAnimation) StartCoroutine(HideHoleInOne(), "HideHoleInOne");
}

engine::Task ProductionManager::HideHoleInOne() {
    co_await engine::Seconds{holeInOneShowTime};
    // Tested again after the wait, because the banner may have gone in the meantime.
    if (holeInOneAnimation) holeInOneAnimation->gameObject().SetActive(false);
}

void ProductionManager::StartRetryAnimation() {
    // The pause is set before the time scale, so the scale ends up at 1 whatever SetIsPause does
    // to it.
    if (auto* gm = GameManager::Instance(world())) gm->SetIsPause(true);
    // The banner plays on while the game stands still.
    world().time().timeScale = 1.0f;
    // Without a banner the pause set above is lifted at once; otherwise the game would stay paused
    // with nothing left to end it.
    if (!StartFall(retryAnimation, "retry")) EndRetryAnimation();
}

// Undoes StartRetryAnimation: the pause is lifted and the banner hidden. The banner's animation
// must name this method as its end call, or the pause stays on.
void ProductionManager::EndRetryAnimation() {
    if (auto* gm = GameManager::Instance(world())) gm->SetIsPause(false);
    if (retryAnimation) retryAnimation->gameObject().SetActive(false);
}

void ProductionManager::StartTutorialAnimation() {
    StartFall(TutorialAnimation, "tutorial");
}
// Only hides the banner; the stage is not moved on, so StartTutorialAnimation needs no fallback
// when the banner is missing.
void ProductionManager::EndTutorialAnimation() {
    if (TutorialAnimation) TutorialAnimation->gameObject().SetActive(false);
}
void ProductionManager::StartTutorialCompletedAnimation() {
    StartScale(TutorialCompleted, "tutorial-completed");
}

}  // namespace game
