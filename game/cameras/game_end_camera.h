#pragma once
// GameEndCamera: looks at the player character from the front, for result reactions and the end of
// the stage.
#include "game/cameras/camera_base.h"

namespace game {

class GameEndCamera : public GameEndCameraPort {
  public:
    float distance = 10.0f;
    float height = 5.0f;
    float lookHeight = 5.0f;

    void Start() override;
    // Placed as soon as it is switched on too, so its first frame is not drawn from a stale pose.
    void OnEnable() override { Follow(); }
    void Update() override { Follow(); }

    void SetTarget(engine::Transform* t) override { mTarget = t; }
    engine::Transform* Target() const { return mTarget.get(); }

    static void Reflect(engine::TypeInfo<GameEndCamera>& t);

  private:
    void Follow();
    engine::Ref<engine::Transform> mTarget;
};

}  // namespace game
