#pragma once
// GuiCamera: the orthographic 2D camera of the GUI, on the object named "GUICamera". The layout
// is made in GUI units, one unit per pixel of the native resolution (the screen the GUI was
// designed for), origin at the screen centre, y up. The target resolution is the screen drawn to.
//
// scaleMode FitNative (default): the native area is scaled uniformly to fit the target, so
// 640 x 1136 units fill a 540 x 960 or a 1080 x 1920 window. PixelPerfect: one unit per target
// pixel (layouts that rescale themselves per element).
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class GuiScaleMode { FitNative = 0, PixelPerfect = 1 };

class GuiCamera final : public Behaviour {
  public:
    // Designer fields.
    Vector2 nativeResolution{0, 0};  // 0 x 0: the project's native resolution (settings)
    float depth = 0;                 // GUI cameras draw after the 3D ones, lowest depth first
    GuiScaleMode scaleMode = GuiScaleMode::FitNative;
    bool clearColor = false;  // clear the screen first (a GUI-only scene)
    Color backgroundColor{0.1f, 0.12f, 0.18f, 1};

    Vector2 NativeResolution() const;
    // The screen size in pixels (the platform's drawable unless overridden).
    Vector2 TargetResolution() const;
    void OverrideTargetResolution(Vector2 size) { mTargetOverride = size; }
    // Target pixels per GUI unit.
    float PixelScale() const;
    // Visible size in GUI units.
    Vector2 ViewSize() const;
    // Visible size over the native resolution, per axis: how far a layout made for the native
    // screen must stretch to reach the edges (target / native under PixelPerfect; 1 on the
    // fitted axis and at least 1 on the other under FitNative).
    Vector2 LayoutScale() const { return ViewSize() / NativeResolution(); }
    // Screen pixels (origin bottom-left, y up) to GUI world units and back.
    Vector2 ScreenToGui(Vector2 screen) const;
    Vector2 GuiToScreen(Vector3 gui) const;
    // World (GUI units) to clip space, z flattened: what the renderer draws with.
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;

    void Awake() override;
    void Update() override;
    static void Reflect(TypeInfo<GuiCamera>& t);

  private:
    Vector2 mTargetOverride{0, 0};
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::GuiScaleMode, "FitNative", "PixelPerfect");
