#pragma once
// CameraBase: base of every stage camera. Switching a camera on or off is switching its object.
//
// Field of view (vertical, degrees) goes through FieldOfView()/SetFieldOfView() so the cameras do
// not care where the lens lives; until the renderer's camera component sits on the object the value
// is kept here (default 60).
#include "engine/core/game_object.h"

namespace game {

class CameraBase : public engine::Behaviour {
  public:
    virtual void SetActive(bool active);

    float FieldOfView() const { return mFieldOfView; }
    void SetFieldOfView(float degrees) { mFieldOfView = degrees; }

    static void Reflect(engine::TypeInfo<CameraBase>&) {}

  private:
    float mFieldOfView = 60.0f;
};

}  // namespace game
