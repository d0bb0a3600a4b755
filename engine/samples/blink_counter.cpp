/*
 * Counts the OnBlink messages it receives, keeps the last value sent, and writes its own total to
 * the run summary's "blinks" entry if the world has a summary.
 */
#include "engine/samples/blink_counter.h"

#include "engine/core/world.h"
#include "engine/platform/app.h"

namespace engine::samples {

void BlinkCounter::OnBlink(int count) {
    ++received;
    lastValue = count;
    if (auto* summary = world().Get<RunSummary>()) summary->game["blinks"] = received;
}

void BlinkCounter::Reflect(TypeInfo<BlinkCounter>& t) {
    t.Field("received", &BlinkCounter::received);
    t.Method("OnBlink", &BlinkCounter::OnBlink);
}

}  // namespace engine::samples

using engine::samples::BlinkCounter;
ENGINE_REGISTER_COMPONENT(BlinkCounter);
