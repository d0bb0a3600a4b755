#pragma once
// Camera: perspective (vertical fieldOfView in degrees) or orthographic (orthographicSize is
// half the view's height in world units). Cameras draw in order of depth, lowest first; each
// draws the renderers whose layer is in its cullingMask, into targetTexture when set, else into
// its rect of the screen (fractions: x, y, width, height). Screen points are pixels from the
// bottom-left, y up; z is the distance in front of the camera in world units.
#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/texture.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
  public:
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;  // Skybox: the sky gradient
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    int cullingMask = -1;  // bit per layer; -1 draws everything
    Vector4 rect{0, 0, 1, 1};
    std::shared_ptr<RenderTexture> targetTexture;

    // The enabled, active camera tagged "MainCamera" of lowest depth; null when none.
    static Camera* main(World& world);

    int pixelWidth() const;  // of the target texture, else of the camera's rect on the screen
    int pixelHeight() const;
    float aspect() const;
    Matrix4 worldToCameraMatrix() const;  // left-handed view, +z forward
    Matrix4 projectionMatrix() const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;   // z: distance in front
    Vector3 WorldToViewportPoint(const Vector3& world) const;  // x, y in 0..1 over the rect
    Ray ScreenPointToRay(const Vector2& screen) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<Camera>& t);

  private:
    // Rect of the camera in pixels of its target.
    void PixelRect(int& x, int& y, int& w, int& h) const;
    friend class RenderSystem;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CameraClearFlags, "Skybox", "SolidColor", "Depth", "Nothing");
