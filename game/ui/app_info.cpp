/*
 * Works out how the GUI camera's view compares with the layout's base size and keeps the scale per
 * axis, with the smaller and the larger of the two. Ensure computes this on first use, whether
 * Awake or another caller gets there first. The static helpers fall back to a scale of 1 when
 * there is no instance.
 */
#include "game/ui/app_info.h"

#include <algorithm>

#include "engine/core/assets.h"
#include "engine/gui/gui_camera.h"

namespace game {

engine::GuiCamera* AppInfo::FindGuiCamera(engine::World& world) {
    engine::GameObject* go = world.Find("GUICamera");
    return go ? go->GetComponent<engine::GuiCamera>() : nullptr;
}

void AppInfo::Awake() {
    // A duplicate stops here, before it is made to outlive the scene.
    if (!ClaimInstanceOrDestroy()) return;
    world().DontDestroyOnLoad(gameObject());
    Ensure();
}

AppInfo& AppInfo::Ensure() {
    if (!mComputed) Compute();
    return *this;
}

void AppInfo::Compute() {
    // Set up front, so Ensure does not repeat the work or the error messages even when the data
    // was missing.
    mComputed = true;
    auto& w = world();
    if (auto data = w.assets().LoadData<AppExcelData>(AppExcelData::AssetPath)) mData = *data;
    else w.log().Errorf("AppInfo: data asset \"{}\" is missing; using base {} x {}", AppExcelData::AssetPath,
                        DefaultBaseWidth, DefaultBaseHeight);
    engine::Vector2& base = mData.BaseResolution;
    // Written as a negated comparison so that NaN is rejected along with zero and negative sizes;
    // base is a divisor below.
    if (!(base.x > 0) || !(base.y > 0)) {
        w.log().Errorf("{}.json: field 'BaseResolution': {} x {} is not a size; using {} x {}",
                       AppExcelData::AssetPath, base.x, base.y, DefaultBaseWidth, DefaultBaseHeight);
        base = {DefaultBaseWidth, DefaultBaseHeight};
    }
    engine::Vector2 view;
    if (engine::GuiCamera* cam = FindGuiCamera(w)) {
        mNativeResolution = cam->TargetResolution();
        view = cam->ViewSize();
    } else {
        // No GUI in this scene: nothing to fit, the layout keeps its base size.
        const auto& p = w.platform();
        mNativeResolution = {float(std::max(1, p.screenWidth)), float(std::max(1, p.screenHeight))};
        view = base;
    }
    // A 1280 x 960 view over a 1280 x 720 base gives 1 x 1.3333, so the minimum is 1 and the
    // maximum 1.3333.
    mResolutionScale = {view.x / base.x, view.y / base.y};
    mResolutionScaleMin = std::min(mResolutionScale.x, mResolutionScale.y);
    mResolutionScaleMax = std::max(mResolutionScale.x, mResolutionScale.y);
    w.log().Infof("AppInfo: screen {} x {}, base {} x {}, scale {:.4f} x {:.4f}", mNativeResolution.x,
                  mNativeResolution.y, base.x, base.y, mResolutionScale.x, mResolutionScale.y);
}

engine::Vector2 AppInfo::ScaleOf(engine::World& world) {
    AppInfo* info = Instance(world);
    return info ? info->ResolutionScale() : engine::Vector2(1, 1);
}

float AppInfo::ScaleMinOf(engine::World& world) {
    AppInfo* info = Instance(world);
    return info ? info->ResolutionScaleMin() : 1.0f;
}

void AppInfo::Reflect(engine::TypeInfo<AppInfo>&) {}

}  // namespace game

using game::AppInfo;
ENGINE_REGISTER_COMPONENT(AppInfo);
