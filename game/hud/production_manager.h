#pragma once
// ProductionManager: starts the stage's big banners and, when a banner's animation reports its end
// by name, moves the stage on. The banners' fall and scale animations are their own components; the
// manager shows each banner's object when it starts it.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/singleton_behaviour.h"

namespace game {

class ProductionManager : public SingletonBehaviour<ProductionManager> {
  public:
    engine::Ref<engine::GameObject> OBAnimation;
    engine::Ref<engine::GameObject> MissionFaildAnimation;
    engine::Ref<engine::GameObject> MissionClearAnimation;
    engine::Ref<engine::GameObject> FailedAnimation;
    engine::Ref<engine::GameObject> timeOverAnimation;
    engine::Ref<engine::GameObject> courceClearedAnimation;
    engine::Ref<engine::GameObject> holeInOneAnimation;
    engine::Ref<engine::GameObject> retryAnimation;
    engine::Ref<engine::GameObject> TutorialAnimation;
    engine::Ref<engine::GameObject> TutorialCompleted;

    static void Reflect(engine::TypeInfo<ProductionManager>& t);

    void StartOBAnimation();
    void EndOBAnimation();
    void StartMissionFailfdAnimation();
    void EndMissionFailfdAnimation();
    void StartMissionClearAnimation();
    void EndMissionClearAnimation() {}
    void StartFailedAnimation();
    void StartTimeOverAnimation();
    void EndTimeOverAnimation();
    void StartCourceClearedAnimation();
    void EndCourceClearedAnimation() {}
    void StartHoleInOneAnimation();
    void StartRetryAnimation();
    void EndRetryAnimation();
    void StartTutorialAnimation();
    void EndTutorialAnimation();
    void StartTutorialCompletedAnimation();
    void EndTutorialCompletedAnimation() {}

  private:
    void StageGameOver();
};

}  // namespace game
