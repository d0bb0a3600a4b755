#pragma once
// Pins: a pin set. Its children are its spots (PinPoint) and one more child, its pin-zoom camera.
// A box trigger on the set switches the view to that camera when the ball arrives.
#include "engine/core/game_object.h"

namespace engine {
class BoxCollider;
}

namespace game {

class Pins final : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> pinZoomCamera;
    bool isZoomCamera = false;
    int lookDownCameraOrder = 0;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Switches the set's box trigger; nothing when the set has none.
    void EnabledBoxCollider(bool enabled);
    bool BoxColliderEnabled() const { return mBoxEnabled; }
    bool IsZoomCamera() const { return isZoomCamera; }
    int LookDownCameraOrder() const { return lookDownCameraOrder; }

    static void Reflect(engine::TypeInfo<Pins>& t);

  private:
    engine::Ref<engine::BoxCollider> mBox;
    bool mBoxEnabled = false;
};

}  // namespace game
