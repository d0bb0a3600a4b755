#pragma once
// MoveIsland: an island that travels between way points (position and rotation tweens), carrying
// its pins. A trigger sphere pauses it under the approaching ball; the stage's island-start event
// resumes it and makes every pin kinematic (carried) again.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace game {

class MoveIsland final : public engine::Behaviour {
  public:
    struct MoveInfo {
        engine::Ref<engine::Transform> position;  // way point: world position and rotation
        float time = 1;                           // seconds
        float delay = 0;                          // seconds
        engine::LoopType loopType = engine::LoopType::None;
        engine::EaseType easeType = engine::EaseType::Linear;
        static void Reflect(engine::RecordInfo<MoveInfo>& r);
    };

    std::vector<MoveInfo> moveTargets;

    static void Reflect(engine::TypeInfo<MoveIsland>& t);
    void Start() override;

    void MoveCompleteHandler();
    void Pause();
    void Resume();
    int IslandIndex() const { return mIslandIndex; }

  private:
    void MoveTo(int index);
    int mIslandIndex = 0;
};

}  // namespace game
