#pragma once
// Sample behaviour: a timed sequence that shows and hides a target every `interval` seconds and
// sends a message to a listener each time, counting its blinks.
#include <string>

#include "engine/core/game_object.h"

namespace engine::samples {

class Blinker final : public Behaviour {
public:
    Ref<GameObject> target;
    float interval = 0.5f;
    Ref<GameObject> listener;
    std::string message = "OnBlink";
    int blinks = 0;

    void Start() override;
    static void Reflect(TypeInfo<Blinker>& t);

private:
    Task Blink();
};

}  // namespace engine::samples
