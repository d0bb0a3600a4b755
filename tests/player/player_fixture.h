#pragma once
// A headless throw rig: the real stage controller, throw pad and boy template on a green, a small
// ball and ball holder that register as the real ones do and record what they were asked, and
// gestures played through an input script as a person's finger would make them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/platform/platform_info.h"
#include "game/actors/player.h"
#include "game/hud/shot_area_button.h"
#include "game/stage/stage_flow_base.h"

namespace player_test {

using namespace game;

class RigBall : public BallPort {
  public:
    float powerRate = 15;
    float blurRate = 0;  // no scatter, so a throw's direction can be checked exactly
    static void Reflect(engine::TypeInfo<RigBall>& t);
    void Start() override;
    void Wait() override { ++waits; }
    void Shot(engine::Vector3 force) override { shots.push_back(force); }
    void PlayImpactSE() override {}
    void StopWaitShotEnd() override {}
    void AddFirstTorque(engine::Vector3 torque) override { torques.push_back(torque); }
    void AddSpinControllerTorque(engine::Vector3) override {}
    game::BallType Type() const override { return game::BallType::Soccer; }
    BallWeightType Weight() const override { return BallWeightType::Middle; }
    std::vector<engine::Vector3> shots, torques;
    int waits = 0;
};

class RigHolder : public BallSelecterPort {
  public:
    static void Reflect(engine::TypeInfo<RigHolder>& t);
    void Start() override;
    void ChangeBall(BallParamType slot) override { current = slot; }
    int RepairBall(BallParamType, int) override { return 0; }
    int GetRepairCost(BallParamType) const override { return 0; }
    int GetLife(BallParamType slot) const override { return life[int(slot)]; }
    int GetMaxLife(BallParamType) const override { return 3; }
    float GetBlurSpinRateMin(BallParamType) const override { return 1; }
    float GetBlurSpinRate(BallParamType) const override { return 0.3f; }
    BallParamType CurrentBallType() const override { return current; }
    BallSelecterWeightType Weight() const override { return BallSelecterWeightType::Middle; }
    void SetBallCamera(BallCameraPort*) override {}
    void UseCurrentBall() { ++used; }
    BallParamType current = BallParamType::Normal;
    int life[3] = {0, 3, 3};
    int used = 0;
};

// One finger event of a gesture: a frame and a pad position (pull length and angle in degrees
// from the knob's rest, in units of the pad's half size).
struct Finger {
    int frame;
    const char* type;  // "touchDown", "touchMove", "touchUp"
    float pull;
    float angle;
};

class ThrowRig {
  public:
    // `startYaw`: the start point's facing; `extra` is appended to the scene's objects.
    explicit ThrowRig(float startYaw = 30, engine::Json extra = engine::Json::array(),
                      engine::PlatformKind platform = engine::PlatformKind::Desktop);

    engine::World& world() { return *mWorld; }
    Player& player() { return *mPlayer; }
    ShotAreaButton& pad() { return *mPad; }
    StageFlowBase& stage() { return *mStage; }
    RigBall& ball() { return *mBall; }
    RigHolder& holder() { return *mHolder; }

    // Screen pixels of a point on the pad: `pull` half-sizes from the knob's rest towards `angle`.
    engine::Vector2 PadPixels(float pull, float angle) const;
    // Plays the gesture (frames counted from now) and runs until `frames` have passed.
    void Play(const std::vector<Finger>& fingers, int frames);
    void Run(int frames);
    engine::Vector3 KnobOffset() const;  // knob − rest, pad half-sizes
    bool GuideShown() const;
    bool Logged(const std::string& line) const;

  private:
    std::unique_ptr<engine::World> mWorld;
    Player* mPlayer = nullptr;
    ShotAreaButton* mPad = nullptr;
    StageFlowBase* mStage = nullptr;
    RigBall* mBall = nullptr;
    RigHolder* mHolder = nullptr;
    std::unique_ptr<engine::InputScriptPlayer> mScript;
};

}  // namespace player_test
