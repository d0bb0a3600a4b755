#pragma once
// CameraShowcase: sample scene script for the camera sample scene. With stand-in actors (a
// character, a ball and a pin set that are only meshes) it plays the camera hand-offs of one throw
// the way the stage controller does: the player camera snaps behind the character while it aims,
// the ball camera takes over 0.3 s after the release, the set's pin-zoom camera when the ball
// reaches the set, the end camera for the reaction, then the look-down overview opens. It exists
// so each view can be looked at (and screenshot) without a whole stage.
#include "engine/core/game_object.h"
#include "game/cameras/ball_camera.h"
#include "game/cameras/game_end_camera.h"
#include "game/cameras/lookdown_camera.h"
#include "game/cameras/pin_zoom_camera.h"
#include "game/cameras/player_camera.h"

namespace game {

class CameraShowcase : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Transform> ball;
    engine::Ref<engine::Transform> pins;
    engine::Ref<PlayerCamera> playerCamera;
    engine::Ref<BallCamera> ballCamera;
    engine::Ref<PinZoomCamera> pinZoomCamera;
    engine::Ref<GameEndCamera> gameEndCamera;
    engine::Ref<LookdownCamera> lookdownCamera;
    float aimTime = 1.0f;        // seconds of aiming before the release
    float ballSpeed = 8.0f;      // metres per second along the character's facing
    float zoomDistance = 3.0f;   // the ball this close to the set switches to its zoom camera
    float reactionDelay = 0.8f;  // after the zoom, before the end camera
    float reactionTime = 1.5f;   // the end camera, before the overview opens

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<CameraShowcase>& t);

  private:
    engine::Task Throw();
    void SwitchTo(CameraBase* camera);
    bool mRolling = false;
};

}  // namespace game
