/*
 * Runs an endless coroutine from Start(): wait, toggle the target, count, then message the
 * listener with the new total.
 */
#include "engine/samples/blinker.h"

#include "engine/core/world.h"

namespace engine::samples {

void Blinker::Start() {
    if (listener) world().CheckMessageTarget(listener.get(), message, "Blinker.message");
    StartCoroutine(Blink(), "blink");
}

Task Blinker::Blink() {
    for (;;) {
        co_await Seconds{interval};
        // Target and listener are looked up afresh each round, and either may be missing; the
        // count rises even so.
        if (GameObject* t = target.get()) t->SetActive(!t->activeSelf());
        ++blinks;
        if (GameObject* l = listener.get()) world().SendMessage(*l, message, blinks);
    }
}

void Blinker::Reflect(TypeInfo<Blinker>& t) {
    t.Field("target", &Blinker::target);
    t.Field("interval", &Blinker::interval);
    t.Field("listener", &Blinker::listener);
    t.Field("message", &Blinker::message);
}

}  // namespace engine::samples

using engine::samples::Blinker;
ENGINE_REGISTER_COMPONENT(Blinker);
