#pragma once
// LastStageRecording: when a stage scene ends (or the game is asked to quit in one), the run's input so far (from the launch, with the
// saves as they were then) goes into the data folder as "last-stage-replay.json", so a player can
// send what happened: `--input last-stage-replay.json --data-dir EMPTY` plays it again up to the
// end of that stage. Written through a temporary file and a rename, as the saves are.
#include "engine/core/service.h"
#include "engine/core/world.h"

namespace game {

class LastStageRecording final : public engine::Service, public engine::Subsystem {
  public:
    static constexpr const char* kFileName = "last-stage-replay.json";
    explicit LastStageRecording(engine::World& world) : mWorld(world) {}
    ~LastStageRecording() override { mWorld.RemoveSubsystem(this); }
    void BeforeSceneUnload(engine::World& world) override;
    void LateFrame(engine::World& world, engine::FramePhase phase) override;

  private:
    void Keep(engine::World& world);
    engine::World& mWorld;
    bool mKeptAtQuit = false;
};

}  // namespace game
