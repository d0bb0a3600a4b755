#pragma once
// CameraBase: base of every stage camera. Switching a camera on or off is switching its object.
//
// The lens is the renderer's camera component on the same object. FieldOfView() and
// SetFieldOfView() (vertical, degrees) go to it; an object without one keeps the value here
// (default 60), so the motion still runs in worlds that draw nothing.
#include "engine/core/game_object.h"

namespace engine {
class Camera;
}

namespace game {

class CameraBase : public engine::Behaviour {
  public:
    virtual void SetActive(bool active);

    // The renderer's camera on this object; null when it has none.
    engine::Camera* GetCamera() const;
    float FieldOfView() const;
    void SetFieldOfView(float degrees);

    static void Reflect(engine::TypeInfo<CameraBase>&) {}

  private:
    float mFieldOfView = 60.0f;
};

}  // namespace game
