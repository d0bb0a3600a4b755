/*
 * Saves the recorded input of the run when a stage scene unloads or a quit is requested during
 * one. Both paths end in Keep, which checks the scene and writes to the same file name each time.
 */
#include "game/controls/last_stage_recording.h"

#include "engine/core/world.h"
#include "engine/input/input_recorder.h"
#include "engine/platform/app.h"

namespace game {

namespace {

void SetUp(engine::World& world, const engine::AppOptions&) {
    auto& keeper = world.Add(std::make_unique<LastStageRecording>(world));
    // The world holds the object as a service; registering it as a subsystem as well brings it the
    // scene and frame callbacks.
    world.AddSubsystem(&keeper);
}
const bool kRegistered = (engine::RegisterWorldSetup(&SetUp), true);

}  // namespace

void LastStageRecording::BeforeSceneUnload(engine::World& world) { Keep(world); }

void LastStageRecording::LateFrame(engine::World& world, engine::FramePhase phase) {
    // Acts in a single phase, and the flag limits the quit path to one attempt.
    if (phase != engine::FramePhase::Animation || mKeptAtQuit || !world.QuitRequested()) return;
    mKeptAtQuit = true;
    Keep(world);
}

void LastStageRecording::Keep(engine::World& world) {
    // Course scenes are "Stage" and three digits (the tutorial is "Stage000").
    const std::string& scene = world.activeSceneName();
    // Searching back from position 0 matches only a prefix. StageSelect shares that prefix, so it
    // is excluded by name.
    if (scene.rfind("Stage", 0) != 0 || scene == "StageSelect") return;
    auto* recorder = world.Get<engine::InputRecorder>();
    const std::string& dir = world.platform().dataDirectory;
    if (!recorder || dir.empty()) return;
    std::string error;
    if (recorder->Write(dir + kFileName, error))
        world.log().Infof("{}: the run up to the end of {} ({} frames)", kFileName, scene, recorder->FrameNumber() - 1);
    else
        world.log().Warning("the stage's replay was not kept: " + error);
}

}  // namespace game
