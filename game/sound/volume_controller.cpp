#include "game/sound/volume_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/gui_camera.h"
#include "engine/gui/sprite.h"
#include "game/core/game_manager.h"
#include "game/sound/sound_manager.h"
#include "game/ui/app_info.h"

namespace game {

void VolumeController::Start() {
    if (auto* button = GetComponent<engine::Button>()) {
        button->OnDown.Subscribe([this](engine::Button& b) { ButtonDownController(b); }, this);
        button->OnAutoFire.Subscribe([this](engine::Button& b) { ButtonAutoFireController(b); }, this);
        // The keys' focus on the slider: Left and Right move it a tenth.
        button->OnNudgeLeft.Subscribe([this](engine::Button&) { Nudge(-0.1f); }, this);
        button->OnNudgeRight.Subscribe([this](engine::Button&) { Nudge(0.1f); }, this);
    }
    // The slider's ends and bar are laid out at the base resolution; they follow the screen by
    // the smaller of the GUI's scale factors.
    mResolutionScale = AppInfo::ScaleMinOf(world());
    GameManager* gm = GameManager::Instance(world());
    if (!gm) return;
    SetVolume(volumeType == VolumeType::SE ? gm->SEVolume() : gm->BGMVolume());
}

void VolumeController::Show(float v) {
    const float L = MinPosX(), R = MaxPosX(), W = std::fabs(R - L);
    if (engine::GameObject* bar = barSprite.get()) {
        if (auto* sprite = bar->GetComponent<engine::Sprite>()) {
            sprite->scale = {MaxBarScale() * v, sprite->scale.y, 1.0f};
        } else {
            engine::Vector3 s = bar->transform().localScale();
            bar->transform().SetLocalScale({MaxBarScale() * v, s.y, 1.0f});
        }
    }
    if (engine::GameObject* knob = cursorSprite.get()) {
        engine::Vector3 p = knob->transform().localPosition();
        knob->transform().SetLocalPosition({W * v + L, p.y, p.z});
    }
}

void VolumeController::SetVolume(float v) {
    Show(v);
    SetTargetVolume(v);
}

void VolumeController::SetVolumeFromPosition(float posX) {
    const float L = MinPosX(), R = MaxPosX(), W = std::fabs(R - L);
    // The touch in the slider's own units, from its centre: with a GUI drawn one unit per pixel
    // and the slider in the middle of the screen this is posX - half the screen width; a GUI
    // scaled to the window (or a slider off the centre line) needs the camera's mapping.
    float x = posX - float(world().platform().screenWidth) * 0.5f;
    if (auto* camObj = world().Find("GUICamera")) {
        if (auto* cam = camObj->GetComponent<engine::GuiCamera>()) {
            const engine::Vector2 gui = cam->ScreenToGui({posX, 0.0f});
            x = gui.x - transform().position().x;
        }
    }
    float v;
    if (x > R)
        v = 1.0f;
    else if (x < L)
        v = 0.0f;
    else
        v = W > 0 ? (x - L) / W : 0.0f;  // from the left end; the same as (x + R) / W for centred ends
    Show(v);
    SetTargetVolume(v);
}

void VolumeController::Nudge(float step) {
    GameManager* gm = GameManager::Instance(world());
    if (!gm) return;
    const float now = volumeType == VolumeType::SE ? gm->SEVolume() : gm->BGMVolume();
    SetVolume(std::clamp(std::round((now + step) * 10.0f) / 10.0f, 0.0f, 1.0f));
}

void VolumeController::SetTargetVolume(float v) {
    GameManager* gm = GameManager::Instance(world());
    SoundManager* sm = SoundManager::Instance(world());
    if (volumeType == VolumeType::BGM) {
        if (gm) gm->SetBGMVolume(v);
        if (sm) sm->SetBGMVolume(v);
    } else {
        if (gm) gm->SetSEVolume(v);
        if (sm) sm->SetSEVolume(v);
    }
}

void VolumeController::ButtonDownController(engine::GameObject*) {
    SetVolumeFromPosition(GameManager::GetTouchPosition(world()).x);
}

void VolumeController::ButtonAutoFireController(engine::GameObject*) {
    SetVolumeFromPosition(GameManager::GetTouchPosition(world()).x);
}

void VolumeController::Reflect(engine::TypeInfo<VolumeController>& t) {
    t.Field("volumeType", &VolumeController::volumeType);
    t.Field("minPosX", &VolumeController::minPosX);
    t.Field("maxPosX", &VolumeController::maxPosX);
    t.Field("maxBarScale", &VolumeController::maxBarScale);
    t.Field("barSprite", &VolumeController::barSprite);
    t.Field("cursorSprite", &VolumeController::cursorSprite);
    t.Method("ButtonDownController", static_cast<void (VolumeController::*)(engine::GameObject*)>(
                                         &VolumeController::ButtonDownController));
    t.Method("ButtonAutoFireController", static_cast<void (VolumeController::*)(engine::GameObject*)>(
                                             &VolumeController::ButtonAutoFireController));
    t.Method("SetVolume", &VolumeController::SetVolume);
}

}  // namespace game

using game::VolumeController;
ENGINE_REGISTER_COMPONENT(VolumeController);
