/*
 * Journals Start before instantiating the optional template, so any lines from the spawned copy
 * follow it, and registers under text names the fields that scene JSON sets plus four methods.
 */
#include "recorder.h"

namespace coretest {

void Recorder::Start() {
    Note("Start");
    if (!spawnInStart.empty()) world().Instantiate(spawnInStart);
}

void Recorder::Reflect(engine::TypeInfo<Recorder>& t) {
    t.Field("label", &Recorder::label);
    t.Field("other", &Recorder::other);
    t.Field("spawnInStart", &Recorder::spawnInStart);
    t.Field("logUpdates", &Recorder::logUpdates);
    t.Method("Ping", &Recorder::Ping);
    t.Method("Count", &Recorder::Count);
    t.Method("Say", &Recorder::Say);
    t.Method("Scale", &Recorder::Scale);
}

}  // namespace coretest

using coretest::Recorder;
ENGINE_REGISTER_COMPONENT(Recorder);
