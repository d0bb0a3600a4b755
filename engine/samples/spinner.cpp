/*
 * Turns the object about a world-space axis by rate times frame time: 90 degrees per second over
 * 0.02 s gives 1.8 degrees.
 */
#include "engine/samples/spinner.h"

#include "engine/core/world.h"

namespace engine::samples {

void Spinner::Update() { transform().Rotate(axis, degreesPerSecond * world().time().deltaTime, Space::World); }

void Spinner::Reflect(TypeInfo<Spinner>& t) {
    t.Field("degreesPerSecond", &Spinner::degreesPerSecond);
    t.Field("axis", &Spinner::axis);
}

}  // namespace engine::samples

using engine::samples::Spinner;
ENGINE_REGISTER_COMPONENT(Spinner);
