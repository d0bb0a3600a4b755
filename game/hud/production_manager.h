#pragma once
// ProductionManager: starts the stage's big banners and, when a banner's animation reports its end
// by name, moves the stage on. Each banner is an object with its animation: a fall (it drops in and
// bounces, with the screen's resolution scale) or a scale pop. The animation calls the banner's end
// operation on the manager; which method, and on which object, is scene data.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/core/singleton_behaviour.h"

namespace game {

class FallBouncingAnimation;
class ScaleBouncingAnimation;

class ProductionManager : public SingletonBehaviour<ProductionManager> {
  public:
    engine::Ref<FallBouncingAnimation> OBAnimation;
    engine::Ref<FallBouncingAnimation> MissionFaildAnimation;
    engine::Ref<FallBouncingAnimation> MissionClearAnimation;
    engine::Ref<FallBouncingAnimation> FailedAnimation;
    engine::Ref<FallBouncingAnimation> timeOverAnimation;
    engine::Ref<ScaleBouncingAnimation> courceClearedAnimation;
    engine::Ref<ScaleBouncingAnimation> holeInOneAnimation;
    engine::Ref<FallBouncingAnimation> retryAnimation;
    engine::Ref<FallBouncingAnimation> TutorialAnimation;
    engine::Ref<ScaleBouncingAnimation> TutorialCompleted;
    // The hole-in-one banner comes during play (a ball dropping into a cup), so it leaves again
    // after this many game seconds instead of covering the next throws.
    float holeInOneShowTime = 2.5f;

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
    // Shows the banner and drops it in; false when the scene gave none.
    bool StartFall(const engine::Ref<FallBouncingAnimation>& banner, const char* name);
    void StartScale(const engine::Ref<ScaleBouncingAnimation>& banner, const char* name);
    void StageGameOver();
    engine::Task HideHoleInOne();
    engine::Vector3 mHoleInOneStartScale{0, 0, 0};
    bool mHaveHoleInOneStartScale = false;
};

}  // namespace game
