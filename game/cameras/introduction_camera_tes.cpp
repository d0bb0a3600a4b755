/*
 * Cycles through the shots with two cameras at work during a change. When a shot's time is up,
 * Update points the next shot's lens at renderTexture and starts the overlay fade; CompleteFadeOut
 * then gives that lens the screen, switches the previous shot off and restarts the clock through
 * CompleteFadeIn. dataCount already names the coming shot while the fade runs. IntroductionEnd
 * puts the lenses back on the screen and returns the view to the player camera.
 */
#include "game/cameras/introduction_camera_tes.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/texture.h"
#include "game/core/game_manager.h"
#include "game/hud/in_game_gui_manager.h"
#include "game/stage/stage_flow_base.h"
#include "game/ui/fade.h"
#include "game/ui/render_texture_fade.h"

namespace game {

void IntroductionCameraTes::Reflect(engine::TypeInfo<IntroductionCameraTes>& t) {
    t.Field("cameraDataArray", &IntroductionCameraTes::cameraDataArray);
    t.Field("renderTextureFade", &IntroductionCameraTes::renderTextureFade);
    t.Method("CompleteFadeOut", &IntroductionCameraTes::CompleteFadeOut);
    t.Method("CompleteFadeIn", &IntroductionCameraTes::CompleteFadeIn);
    t.Method("IntroductionEnd", &IntroductionCameraTes::IntroductionEnd);
}
ENGINE_REGISTER_COMPONENT(IntroductionCameraTes);

void IntroductionCameraTes::Start() {
    auto& w = world();
    if (!cameraDataArray.empty()) {
        flyover::ShowOnly(cameraDataArray, 0);
        flyover::StoreStartPoints(cameraDataArray);
    }
    // Made before the filter's material takes it below; RenderInto later hands this same texture
    // to the lenses.
    if (!renderTexture)
        renderTexture = std::make_shared<engine::RenderTexture>(w.platform().screenWidth, w.platform().screenHeight);
    if (renderTextureFade) {
        // The fade's filter shows the picture of the shot that is coming.
        engine::GameObject* filter = renderTextureFade->filter.get();
        if (auto* r = filter ? filter->GetComponent<engine::MeshRenderer>() : nullptr)
            r->material().mainTexture = renderTexture;
    }
    // Has to run before a possible IntroductionEnd, which switches on the player camera held in
    // playerCamera and does not look for one itself.
    HoldPlayerCameraOff();
    auto* gm = GameManager::Instance(w);
    if ((gm && gm->IsTutorial()) || cameraDataArray.empty()) IntroductionEnd();
}

// A null target makes the lens draw to the screen. Shots without a camera or a lens are passed
// over.
void IntroductionCameraTes::RenderInto(int shot, bool texture) {
    const CameraData& s = cameraDataArray[size_t(shot)];
    if (!s.camera) return;
    if (auto* lens = s.camera->GetComponent<engine::Camera>()) lens->targetTexture = texture ? renderTexture : nullptr;
}

void IntroductionCameraTes::HoldPlayerCameraOff() {
    // Looked up again on each call until the stage has a player camera to give.
    if (!playerCamera) {
        auto* stage = StageFlowBase::Instance(world());
        if (stage && stage->PlayerCamera()) playerCamera = engine::Ref<CameraPort>(stage->PlayerCamera());
    }
    // The stage gives the player the turn (and its camera) while the fly-over still runs.
    if (playerCamera && playerCamera->gameObject().activeSelf()) playerCamera->SetActive(false);
}

void IntroductionCameraTes::Update() {
    if (mEnded) return;
    HoldPlayerCameraOff();
    const float dt = world().time().deltaTime;
    if (!fadeFlg) {
        CameraData& shot = cameraDataArray[size_t(dataCount)];
        if (shot.camera && !shot.camera->activeSelf()) shot.camera->SetActive(true);
        timeCount += dt;
        if (timeCount >= shot.changeTime) {
            dataCount = (dataCount + 1) % int(cameraDataArray.size());
            CameraData& next = cameraDataArray[size_t(dataCount)];
            // Redirected before it is switched on, so the coming camera does not draw over the
            // current shot on the screen.
            RenderInto(dataCount, true);
            if (next.camera) {
                next.camera->SetActive(true);
                next.camera->transform().SetLocalPosition(next.startPoint);
            }
            // Raised before the fade call, because without an overlay CompleteFadeOut runs at once
            // and clears it.
            fadeFlg = true;
            // Fade is asked just for its default time, with 1 s in its place when there is none;
            // the overlay does the fading.
            auto* fade = Fade::Instance(world());
            const float time = fade ? fade->DefaultFadeTime() : 1.0f;
            if (renderTextureFade)
                renderTextureFade->FadeOut(time, &gameObject(), "CompleteFadeOut");
            else
                CompleteFadeOut();
        }
    }
    flyover::Drift(cameraDataArray, dt);
}

void IntroductionCameraTes::CompleteFadeOut() {
    if (mEnded) return;
    const int n = int(cameraDataArray.size());
    // Adding n keeps the remainder from going negative: with 3 shots and dataCount 0 this gives 2.
    // With a single shot it gives dataCount itself, and the test below keeps that camera on.
    const int previous = (dataCount + n - 1) % n;
    RenderInto(dataCount, false);
    if (previous != dataCount) {
        // The shot that was faded out has nothing more to show until its turn comes again.
        RenderInto(previous, false);
        if (auto& cam = cameraDataArray[size_t(previous)].camera) cam->SetActive(false);
    }
    // Called directly, since the coming picture already covers the view and needs no fade-in of
    // its own.
    CompleteFadeIn();
    if (renderTextureFade) renderTextureFade->FadeEnd();
}

void IntroductionCameraTes::CompleteFadeIn() {
    fadeFlg = false;
    timeCount = 0;
}

void IntroductionCameraTes::IntroductionEnd() {
    if (mEnded) return;
    mEnded = true;
    // An end in mid-fade finds the coming lens still on the texture, so the targets are reset
    // before the shots are hidden.
    for (int i = 0; i < int(cameraDataArray.size()); ++i) RenderInto(i, false);
    flyover::HideAll(cameraDataArray);
    if (playerCamera) playerCamera->SetActive(true);
    if (renderTextureFade) renderTextureFade->FadeEnd();
    gameObject().SetActive(false);
    if (auto* hud = InGameGUIManager::Instance(world())) hud->GameStartReady();
}

}  // namespace game
