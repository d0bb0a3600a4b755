#pragma once
// TriggerMessage: course data that calls a method by name when an object with a tag enters this
// object's trigger (the coin's GetCoin when the ball flies through it).
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class TriggerMessage final : public engine::Behaviour {
  public:
    std::string tag = "Ball";                 // who sets it off
    engine::Ref<engine::GameObject> target;  // receiver; none: this object
    std::string methodName;

    static void Reflect(engine::TypeInfo<TriggerMessage>& t);
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
