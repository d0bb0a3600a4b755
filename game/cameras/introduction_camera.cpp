/*
 * Runs the looping fly-over as a small state machine. Update counts the current shot's time, then
 * raises fadeFlg and advances dataCount; the fade calls back CompleteFadeOut, which swaps the
 * visible shot, and CompleteFadeIn restarts the clock. While fadeFlg is set the clock stands
 * still, but the shots go on drifting. IntroductionEnd stops the loop for good through mEnded and
 * hands the view to the player camera.
 */
#include "game/cameras/introduction_camera.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/core/game_manager.h"
#include "game/hud/in_game_gui_manager.h"
#include "game/stage/stage_flow_base.h"
#include "game/ui/fade.h"

namespace game {

void IntroductionShot::Reflect(engine::RecordInfo<IntroductionShot>& r) {
    r.Field("camera", &IntroductionShot::camera);
    r.Field("changeTime", &IntroductionShot::changeTime);
    r.Field("moveSpeed", &IntroductionShot::moveSpeed);
    r.Field("startPoint", &IntroductionShot::startPoint);
}

namespace flyover {

void StoreStartPoints(std::vector<IntroductionShot>& shots) {
    for (auto& s : shots)
        if (s.camera) s.startPoint = s.camera->transform().localPosition();
}

void Drift(std::vector<IntroductionShot>& shots, float dt) {
    for (auto& s : shots) {
        if (!s.camera) continue;
        engine::Transform& t = s.camera->transform();
        // The step is in the parent's space, so the camera's own rotation does not bend its path:
        // a speed of (0, 0, 2) moves it 8 units along the parent's z in 4 s.
        t.SetLocalPosition(t.localPosition() + s.moveSpeed * dt);
    }
}

void ShowOnly(std::vector<IntroductionShot>& shots, int index) {
    for (int i = 0; i < int(shots.size()); ++i)
        if (shots[size_t(i)].camera) shots[size_t(i)].camera->SetActive(i == index);
}

void HideAll(std::vector<IntroductionShot>& shots) {
    for (auto& s : shots)
        if (s.camera) s.camera->SetActive(false);
}

}  // namespace flyover

void IntroductionCamera::Reflect(engine::TypeInfo<IntroductionCamera>& t) {
    t.Field("cameraDataArray", &IntroductionCamera::cameraDataArray);
    // The fade calls pass these names as strings, so a renamed method needs both places changed
    // together.
    t.Method("CompleteFadeOut", &IntroductionCamera::CompleteFadeOut);
    t.Method("CompleteFadeIn", &IntroductionCamera::CompleteFadeIn);
    t.Method("IntroductionEnd", &IntroductionCamera::IntroductionEnd);
}
ENGINE_REGISTER_COMPONENT(IntroductionCamera);

void IntroductionCamera::Start() {
    flyover::StoreStartPoints(cameraDataArray);
    auto* gm = GameManager::Instance(world());
    if ((gm && gm->IsTutorial()) || cameraDataArray.empty()) {
        // The tutorial shows no fly-over; one with no shots has nothing to show.
        IntroductionEnd();
        // IntroductionEnd has set mEnded, which keeps Update from indexing an empty list or taking
        // a remainder by zero.
        return;
    }
    dataCount = 0;
    timeCount = 0;
    fadeFlg = false;
}

void IntroductionCamera::ChangeCamera() {
    flyover::ShowOnly(cameraDataArray, dataCount);
    if (playerCamera) playerCamera->SetEnabled(false);
}

void IntroductionCamera::Update() {
    if (mEnded) return;
    auto& w = world();
    const float dt = w.time().deltaTime;
    if (!playerCamera) {
        // The player camera registers with the stage in its own Start, possibly after ours.
        auto* stage = StageFlowBase::Instance(w);
        auto* lens = stage && stage->PlayerCamera() ? LensOf(*stage->PlayerCamera()) : nullptr;
        // Until the lens is found this is tried again each frame; the find itself shows the first
        // shot, and later swaps come from CompleteFadeOut.
        if (lens) {
            playerCamera = engine::Ref<engine::Camera>(lens);
            ChangeCamera();
        }
    }
    if (!fadeFlg) {
        timeCount += dt;
        const CameraData& shot = cameraDataArray[size_t(dataCount)];
        if (timeCount >= shot.changeTime) {
            dataCount = (dataCount + 1) % int(cameraDataArray.size());
            // Set before the fade is asked for: with no fader CompleteFadeOut runs on into
            // CompleteFadeIn at once, and setting the flag after that would leave the clock
            // stopped.
            fadeFlg = true;
            if (auto* fade = Fade::Instance(w))
                fade->FadeOut(fade->DefaultFadeTime(), &gameObject(), "CompleteFadeOut");
            else
                CompleteFadeOut();  // no fader: cut straight to the next shot
            // Hidden shots drift too, so the coming one has wandered off and is put back to its
            // start point here.
            CameraData& next = cameraDataArray[size_t(dataCount)];
            if (next.camera) next.camera->transform().SetLocalPosition(next.startPoint);
        }
    }
    flyover::Drift(cameraDataArray, dt);
}

void IntroductionCamera::CompleteFadeOut() {
    // A fade that finishes after the end would otherwise turn a shot back on and disable the
    // player's lens again.
    if (mEnded) return;
    ChangeCamera();
    if (auto* fade = Fade::Instance(world()))
        fade->FadeIn(fade->DefaultFadeTime(), &gameObject(), "CompleteFadeIn");
    else
        CompleteFadeIn();
}

void IntroductionCamera::CompleteFadeIn() {
    // The clock restarts after the fade-in, so fades add to a shot's time on screen: with
    // changeTime 4 and fades of 1 s, a later shot is seen for about 6 s.
    fadeFlg = false;
    timeCount = 0;
}

void IntroductionCamera::IntroductionEnd() {
    if (mEnded) return;  // the page's control and a late fade may both end it
    mEnded = true;
    auto& w = world();
    w.log().Info("AllCameraOff");
    flyover::HideAll(cameraDataArray);
    // The end can come from Start or before Update has found the lens, so it is looked up once
    // more here.
    if (!playerCamera) {
        auto* stage = StageFlowBase::Instance(w);
        if (auto* lens = stage && stage->PlayerCamera() ? LensOf(*stage->PlayerCamera()) : nullptr)
            playerCamera = engine::Ref<engine::Camera>(lens);
    }
    if (playerCamera) playerCamera->SetEnabled(true);
    // Only a fade of ours is cut short; the stage's own opening fade-in ends as it would.
    if (fadeFlg)
        if (auto* fade = Fade::Instance(w)) fade->FadeEnd();
    gameObject().SetActive(false);
    if (auto* hud = InGameGUIManager::Instance(w)) hud->GameStartReady();
}

}  // namespace game
