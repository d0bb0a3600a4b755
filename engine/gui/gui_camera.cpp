/*
 * Converts between screen pixels, GUI units and clip space. The conversions rest on the same
 * target size and pixel scale, so touches and drawn quads agree on where things are. The camera's
 * frame update also sets off the routing of touches.
 */
#include "engine/gui/gui_camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gui/gui_system.h"

namespace engine {

void GuiCamera::Awake() {
    GuiSystem::Of(world()).Register(*this);
}

void GuiCamera::Update() {
    GuiSystem::Of(world()).RouteTouches();
}

Vector2 GuiCamera::NativeResolution() const {
    if (nativeResolution.x > 0 && nativeResolution.y > 0) return nativeResolution;
    return GuiSystem::Of(world()).NativeResolution();
}

Vector2 GuiCamera::TargetResolution() const {
    if (mTargetOverride.x > 0 && mTargetOverride.y > 0) return mTargetOverride;
    const PlatformInfo& p = const_cast<GuiCamera*>(this)->world().platform();
    // At least one pixel per side, so that a zero-sized window does not make the scale 0, by which
    // ViewSize and ScreenToGui divide.
    return Vector2(float(std::max(1, p.screenWidth)), float(std::max(1, p.screenHeight)));
}

float GuiCamera::PixelScale() const {
    if (scaleMode == GuiScaleMode::PixelPerfect) return 1.0f;
    Vector2 n = NativeResolution(), t = TargetResolution();
    // The smaller ratio keeps the whole native area visible: 640 x 1136 on 1080 x 1920 gives
    // min(1.6875, 1.690) = 1.6875, and the view is then 640 x 1137.8 units.
    return std::min(t.x / n.x, t.y / n.y);
}

Vector2 GuiCamera::ViewSize() const {
    return TargetResolution() / PixelScale();
}

Vector2 GuiCamera::ScreenToGui(Vector2 screen) const {
    Vector3 c = transform().position();
    return (screen - TargetResolution() * 0.5f) / PixelScale() + Vector2(c.x, c.y);
}

Vector2 GuiCamera::GuiToScreen(Vector3 gui) const {
    Vector3 c = transform().position();
    return (Vector2(gui.x, gui.y) - Vector2(c.x, c.y)) * PixelScale() + TargetResolution() * 0.5f;
}

Matrix4 GuiCamera::ViewMatrix() const {
    Vector3 c = transform().position();
    // z is flattened: the GUI sorts by layer, order and depth itself and never depth-tests.
    Matrix4 flatten = glm::scale(Matrix4(1.0f), Vector3(1, 1, 0));
    return flatten * glm::translate(Matrix4(1.0f), Vector3(-c.x, -c.y, 0));
}

Matrix4 GuiCamera::ProjectionMatrix() const {
    Vector2 v = ViewSize() * 0.5f;
    // Half the view lies on each side of the camera; the flattened z is 0, midway between the near
    // and far planes, so depth clips nothing.
    return glm::ortho(-v.x, v.x, -v.y, v.y, -1.0f, 1.0f);
}

void GuiCamera::Reflect(TypeInfo<GuiCamera>& t) {
    t.Field("nativeResolution", &GuiCamera::nativeResolution);
    t.Field("depth", &GuiCamera::depth);
    t.Field("scaleMode", &GuiCamera::scaleMode);
    t.Field("clearColor", &GuiCamera::clearColor);
    t.Field("backgroundColor", &GuiCamera::backgroundColor);
}

}  // namespace engine

using engine::GuiCamera;
ENGINE_REGISTER_COMPONENT(GuiCamera);
