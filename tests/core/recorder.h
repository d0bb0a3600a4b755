#pragma once
// Test behaviours registered with the engine so scenes in the tests can use them.
#include "engine/core/world.h"
#include "test_support.h"

namespace coretest {

// Writes "<object>.<hook>" to the journal for every lifecycle hook.
class Recorder : public engine::Behaviour {
public:
    std::string label;
    engine::Ref<engine::GameObject> other;
    std::string spawnInStart;  // template path to instantiate from Start

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override;
    void Update() override { if (logUpdates) Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Ping() { Note("Ping"); }
    void Count(int n) { Note("Count " + std::to_string(n)); }
    void Say(std::string s) { Note("Say " + s); }
    void Scale(float f) { Note("Scale " + std::to_string(int(f * 100))); }
    bool logUpdates = false;

    static void Reflect(engine::TypeInfo<Recorder>& t);

private:
    void Note(const std::string& hook) {
        J(world()).Add((label.empty() ? gameObject().name : label) + "." + hook);
    }
};

}  // namespace coretest
