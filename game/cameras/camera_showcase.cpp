/*
 * Plays one scripted throw to show the stage cameras in turn, without a stage controller. Start
 * checks the references and launches the Throw coroutine, which times the cuts from aiming to
 * ball, pins, reaction and look-down view. Update moves the ball meanwhile; the two share
 * mRolling, which Throw sets and Update clears.
 */
#include "game/cameras/camera_showcase.h"

#include "engine/core/world.h"

namespace game {

using engine::Vector3;

void CameraShowcase::Start() {
    // Throw uses these references mostly unchecked, so one missing field stops the whole show
    // before it begins.
    if (!player || !ball || !pins || !playerCamera || !ballCamera || !pinZoomCamera || !gameEndCamera ||
        !lookdownCamera) {
        world().log().Error("CameraShowcase '" + gameObject().name +
                            "': every actor and camera field must be set");
        return;
    }
    StartCoroutine(Throw(), "throw");
}

void CameraShowcase::SwitchTo(CameraBase* camera) {
    // The others go off before the chosen one comes on; null leaves all four off. The look-down
    // camera is not in this list, so Throw switches it itself.
    for (CameraBase* c : std::initializer_list<CameraBase*>{playerCamera.get(), ballCamera.get(),
                                                            pinZoomCamera.get(), gameEndCamera.get()})
        if (c != camera) c->SetActive(false);
    if (camera) camera->SetActive(true);
}

engine::Task CameraShowcase::Throw() {
    // The cameras have started (and would have registered) by now: the turn begins.
    lookdownCamera->SetActive(false);
    // Targets come before any switch: the ball camera's OnEnable does nothing without one.
    playerCamera->SetMoveTarget(player.get());
    playerCamera->SetLookTarget(player.get());
    gameEndCamera->SetTarget(player.get());
    ballCamera->SetTarget(ball.get());
    SwitchTo(playerCamera.get());
    playerCamera->UpdateImmediately();
    co_await engine::Seconds{aimTime};

    playerCamera->SetNowState(PlayerCamera::State::ShotWait);
    // Set before the ball camera comes on, since its OnEnable copies this direction into the view.
    ballCamera->SetMoveDirection(player->forward());
    mRolling = true;
    co_await engine::Seconds{0.3f};
    SwitchTo(ballCamera.get());

    // Update halts the ball once it is nearer than 0.6, so zoomDistance has to be larger than that
    // for this wait to be sure of ending. A ball that is destroyed ends it too.
    while (ball && glm::distance(ball->position(), pins->position()) > zoomDistance)
        co_await engine::NextFrame{};
    SwitchTo(pinZoomCamera.get());
    co_await engine::Seconds{reactionDelay};

    SwitchTo(gameEndCamera.get());
    co_await engine::Seconds{reactionTime};

    SwitchTo(nullptr);
    playerCamera->SetActive(false);
    lookdownCamera->SetActive(true);
}

void CameraShowcase::Update() {
    if (!mRolling || !ball || !player || !pins) return;
    // The player's forward is read anew on each frame, so turning the player bends the path. At
    // ballSpeed 6, a frame of 0.02 s moves the ball 0.12.
    ball->SetPosition(ball->position() + player->forward() * ballSpeed * world().time().deltaTime);
    // No physics here: the stand-in ball stops in front of the set instead of passing through it.
    if (glm::distance(ball->position(), pins->position()) < 0.6f) mRolling = false;
}

void CameraShowcase::Reflect(engine::TypeInfo<CameraShowcase>& t) {
    t.Field("player", &CameraShowcase::player);
    t.Field("ball", &CameraShowcase::ball);
    t.Field("pins", &CameraShowcase::pins);
    t.Field("playerCamera", &CameraShowcase::playerCamera);
    t.Field("ballCamera", &CameraShowcase::ballCamera);
    t.Field("pinZoomCamera", &CameraShowcase::pinZoomCamera);
    t.Field("gameEndCamera", &CameraShowcase::gameEndCamera);
    t.Field("lookdownCamera", &CameraShowcase::lookdownCamera);
    t.Field("aimTime", &CameraShowcase::aimTime);
    t.Field("ballSpeed", &CameraShowcase::ballSpeed);
    t.Field("zoomDistance", &CameraShowcase::zoomDistance);
    t.Field("reactionDelay", &CameraShowcase::reactionDelay);
    t.Field("reactionTime", &CameraShowcase::reactionTime);
}

}  // namespace game

using game::CameraShowcase;
ENGINE_REGISTER_COMPONENT(CameraShowcase);
