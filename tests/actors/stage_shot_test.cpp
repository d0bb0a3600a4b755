// One throw end to end on real physics: a stage controller, the event bus, a ball holder in a
// hand, a pin set on a lane. The stage's own ShotBall releases the ball; the pins' falls reach
// the controller through the bus; the ball comes to rest and the shot is scored.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/ball.h"
#include "game/actors/ball_selecter.h"
#include "game/actors/pin.h"
#include "game/actors/pin_manager.h"
#include "game/core/event_receiver.h"
#include "game/core/game_manager.h"
#include "game/stage/stage_flow_base.h"

using namespace engine;

namespace {

const char* kScene = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "StageFlow", "components": [
     {"type": "StageFlowBase"},
     {"type": "EventReceiver", "_RecieveInfoArray": [
        {"_EventType": "PinEntry", "_MethodName": "RecievePinEntry"},
        {"_EventType": "PinReset", "_MethodName": "RecievePinReset"}]}]},
  {"name": "Lane", "tag": "Lane", "layer": "Ground", "transform": {"position": [0, -0.1, 8]},
   "components": [{"type": "BoxCollider", "size": [6, 0.2, 30], "material": "Prefab/Pin/LaneTest"}]},
  {"name": "Green", "transform": {"position": [0, 0.5, 8]},
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6.2, 1.2, 30]}, {"type": "Ground"}]},
  {"template": "Prefab/Pin/PinSet", "name": "Pins", "transform": {"position": [0, 0, 12]}},
  {"name": "PinManager", "components": [{"type": "PinManager"}]},
  {"name": "Hand", "transform": {"position": [0, 0.4, 0]}, "children": [
     {"template": "Prefab/Ball/BallHolderBawling", "name": "BallHolder"}]}
]})";

// The scene above on real physics, seeded; the scored shot is saved into a folder of its own.
struct StageShotWorld {
    World w;
    std::filesystem::path saveDir;
    explicit StageShotWorld(uint32_t seed) : w(Config(seed)) {
        w.log().SetCapture(true);
        w.log().SetStderrLevel(LogLevel::None);
        saveDir = std::filesystem::temp_directory_path() /
                  ("strike-actors-save-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
        std::filesystem::create_directories(saveDir);
        w.platform().dataDirectory = saveDir.string() + "/";
        PhysicsSystem::Install(w);
        EXPECT_TRUE(w.LoadSceneFromJson(Json::parse(kScene), "stage-shot"));
    }
    ~StageShotWorld() {
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
    }
    static WorldConfig Config(uint32_t seed) {
        WorldConfig cfg;
        cfg.seed = seed;
        cfg.fixedClock = true;
        return cfg;
    }
};

TEST(StageShot, AScriptedThrowKnocksPinsThatReachTheControllerAndIsScored) {
    StageShotWorld s(104);
    World& w = s.w;
    auto* holder = w.FindObjectOfType<game::BallSelecter>();
    // The pins' hit reports reach the ball through the receiver its template carries.
    auto* ball = holder->CurrentBall();
    ASSERT_NE(ball->GetComponent<game::EventReceiver>(), nullptr);
    auto* stage = game::StageFlowBase::Instance(w);
    ASSERT_NE(stage, nullptr);
    w.RunFrames(30);
    ASSERT_EQ(stage->Ball(), ball);  // the holder's Normal ball registered itself
    EXPECT_EQ(stage->GetCurrentBallType(), game::BallParamType::Normal);
    EXPECT_EQ(stage->PinCount(), 10);  // every pin's reset was counted

    stage->ShotBall({0, 0, ball->PowerRate()});
    EXPECT_TRUE(ball->IsShoted());
    bool scored = false;
    for (int i = 0; i < 60 * 20 && !scored; ++i) {
        w.Step(1.0f / 60);
        scored = stage->IsResult();
    }
    ASSERT_TRUE(scored);
    int down = 0;
    for (auto* p : w.FindObjectsOfType<game::Pin>()) down += !p->IsAlive();
    EXPECT_GE(down, 5);
    EXPECT_EQ(stage->PinDownTotalCount() + stage->PinOneShotCount(), down);
    EXPECT_EQ(stage->Coin(), down);  // one coin a normal pin
    bool slept = false;
    for (auto& l : w.log().Captured()) slept |= l.text == "Ball Sleep" || l.text == "ball sea down";
    EXPECT_TRUE(slept);
    // The scoring sequence runs to its end and the ball goes back to the hand.
    for (int i = 0; i < 60 * 8 && stage->IsCoroutineRunning("ScoreSequence"); ++i) w.Step(1.0f / 60);
    EXPECT_FALSE(stage->IsCoroutineRunning("ScoreSequence"));
    EXPECT_GT(stage->Score(), 0);
}

// A pin that tips over while the throw is being scored is held by its fall watch; when it lies by
// the time the throw is scored it counts as down, and the set-up after scoring does not stand it up.
TEST(StageShot, APinLyingWhenTheThrowIsScoredCountsDownAndIsNotStoodUpAgain) {
    StageShotWorld s(5);
    World& w = s.w;
    auto* stage = game::StageFlowBase::Instance(w);
    w.RunFrames(30);
    ASSERT_EQ(stage->PinCount(), 10);

    stage->ScoreResult();  // the ball has rested short of the pins
    game::Pin* pin = w.FindObjectsOfType<game::Pin>().front();
    const Quaternion tilt = quat::Euler(70, 0, 0);
    pin->transform().SetLocalRotation(tilt);
    auto* body = pin->GetComponent<Rigidbody>();
    body->SetRotation(pin->transform().rotation());
    body->WakeUp();
    w.Step(1.0f / 60);
    EXPECT_TRUE(pin->IsAlive());  // not reported while the throw is scored

    for (int i = 0; i < 60 * 12 && stage->IsCoroutineRunning("ScoreSequence"); ++i) w.Step(1.0f / 60);
    ASSERT_FALSE(stage->IsCoroutineRunning("ScoreSequence"));
    EXPECT_FALSE(pin->IsAlive());
    EXPECT_EQ(stage->PinDownTotalCount(), 1);
    EXPECT_EQ(stage->Coin(), 1);
    EXPECT_EQ(stage->PinCount(), 9);
    EXPECT_FALSE(pin->gameObject().activeSelf());  // hidden by the re-arrangement, not stood up
    EXPECT_EQ(stage->LyingPinsAtScoring(), 1);
    EXPECT_EQ(stage->LyingPinsUncounted(), 0);
}

}  // namespace
