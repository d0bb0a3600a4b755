#pragma once
// AppInfo: the GUI's resolution scale factors, computed once per run from the data asset
// "AppInfo" (the base resolution the GUI is laid out for) and the GUI camera's screen. Survives
// scene changes; a later copy destroys itself.
//
// The factors are the GUI camera's visible size in GUI units over the base resolution, per axis.
// With the camera in PixelPerfect (one unit per screen pixel, the mode for layouts that scale
// themselves) that is screen pixels / base: 1080 x 1920 on 640 x 1136 gives (1.6875, 1.690).
// With FitNative the camera already fits the base to the screen, so the factors stay near 1 and
// only stretch positions to the screen's aspect; nothing is ever scaled twice.
#include "engine/core/math.h"
#include "game/core/base_excel_data.h"
#include "game/core/singleton_behaviour.h"

namespace engine {
class GuiCamera;
}

namespace game {

class AppExcelData : public BaseExcelData {
  public:
    static constexpr const char* AssetPath = "AppInfo";
    engine::Vector2 BaseResolution{640, 1136};  // the GUI's design resolution

    static void Reflect(engine::RecordInfo<AppExcelData>& r) { r.Field("BaseResolution", &AppExcelData::BaseResolution); }
};

class AppInfo final : public SingletonBehaviour<AppInfo> {
  public:
    static constexpr float DefaultBaseWidth = 640, DefaultBaseHeight = 1136;

    engine::Vector2 NativeResolution() { return Ensure().mNativeResolution; }  // screen pixels
    engine::Vector2 BaseResolution() { return Ensure().mData.BaseResolution; }
    engine::Vector2 ResolutionScale() { return Ensure().mResolutionScale; }  // (sx, sy)
    float ResolutionScaleMin() { return Ensure().mResolutionScaleMin; }
    float ResolutionScaleMax() { return Ensure().mResolutionScaleMax; }

    // The scene's GUI camera (the object "GUICamera"), or null.
    static engine::GuiCamera* FindGuiCamera(engine::World& world);
    // The factors of the running AppInfo; (1, 1) with the missing-singleton error when there is none.
    static engine::Vector2 ScaleOf(engine::World& world);
    static float ScaleMinOf(engine::World& world);

    void Awake() override;
    static void Reflect(engine::TypeInfo<AppInfo>& t);

  private:
    // The factors are computed on first use, so a component that wakes before AppInfo still
    // reads them.
    AppInfo& Ensure();
    void Compute();

    bool mComputed = false;
    AppExcelData mData;
    engine::Vector2 mNativeResolution{DefaultBaseWidth, DefaultBaseHeight};
    engine::Vector2 mResolutionScale{1, 1};
    float mResolutionScaleMin = 1, mResolutionScaleMax = 1;
};

}  // namespace game
