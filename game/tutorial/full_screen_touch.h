#pragma once
// FullScreenTouch: an invisible touch area over the whole screen that turns a touch into a call by
// name (Message on Object). Touches are ignored until waitTime seconds have passed since the last
// accepted one, so a player cannot skip a window before it has been read; the pointer that invites
// the touch disappears on an accepted touch and comes back when touches count again.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
}

namespace game {

class AttentionObject;

class FullScreenTouch final : public engine::Behaviour {
  public:
    // Designer fields.
    float waitTime = 2;
    engine::Ref<AttentionObject> attentionObject;
    engine::Ref<engine::GameObject> Object;
    std::string Message;

    void Start() override;
    void Update() override;

    void ResetWaitCount() { waitCount = 0; }
    // A touch on the area (the area's button calls it when pressed). False when it came too early.
    bool Touch();
    float WaitCount() const { return waitCount; }
    bool IsWaiting() const { return waitCount < waitTime; }

    static void Reflect(engine::TypeInfo<FullScreenTouch>& t);

  private:
    float waitCount = 0;
    int mSubscription = 0;
    engine::Ref<engine::Button> mButton;
};

}  // namespace game
