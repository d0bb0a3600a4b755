#pragma once
// A headless stage for the controller's tests: a temporary asset root with the stage record and an
// empty stage scene, the game managers, the real HUD manager over recording widgets, and small
// stand-in actors and cameras that register with the controller as the real ones do.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/core/event_manager.h"
#include "game/core/game_manager.h"
#include "game/core/pin_down_event_data.h"
#include "game/hud/hud_widget_ports.h"
#include "game/hud/in_game_gui_manager.h"
#include "game/hud/production_manager.h"
#include "game/ui/fall_bouncing_animation.h"
#include "game/ui/scale_bouncing_animation.h"
#include "game/hud/result_gui_manager.h"
#include "game/stage/stage_flow_base.h"

namespace stage_test {

using namespace game;

// Every stand-in writes what it was asked to do here, in order.
struct CallLog : engine::Service {
    std::vector<std::string> calls;
    int Count(const std::string& call) const;
    bool Has(const std::string& call) const { return Count(call) > 0; }
    void Clear() { calls.clear(); }
};
void Record(engine::World& w, std::string call);

// ---- stand-in actors ----

class FakePlayer : public PlayerPort {
  public:
    static void Reflect(engine::TypeInfo<FakePlayer>&) {}
    void Start() override;
    void SetBallSelecter(BallSelecterPort* holder) override;
    void StartIdle() override;
    void StartShot(engine::Vector3 power) override;
    void StartShotWait() override;
    void StartResult(AnimatorResultParam param) override;
    void StartGameClear(AnimatorResultParam param) override;
    AnimatorResultParam GetAnimatorResultParam() const override { return mResult; }
    bool IsWait() const override { return mIsWait; }

    int idleCount = 0;
    bool registered = false;
    AnimatorResultParam mResult = AnimatorResultParam::Idle;
    bool mIsWait = false;
};

class FakeBall : public BallPort {
  public:
    static void Reflect(engine::TypeInfo<FakeBall>&) {}
    void Start() override;
    void Wait() override;
    void Shot(engine::Vector3 force) override;
    void PlayImpactSE() override {}
    void StopWaitShotEnd() override;
    void AddFirstTorque(engine::Vector3) override {}
    void AddSpinControllerTorque(engine::Vector3) override {}
    game::BallType Type() const override { return game::BallType::Kettle; }
    BallWeightType Weight() const override { return BallWeightType::Heavy; }
    bool registered = false;
};

class FakeBallSelecter : public BallSelecterPort {
  public:
    static void Reflect(engine::TypeInfo<FakeBallSelecter>&) {}
    void Start() override;
    void ChangeBall(BallParamType slot) override { current = slot; }
    int RepairBall(BallParamType slot, int money) override;
    // A fixed 5, or costPerLife for each missing life when set (all or nothing, as the holder does).
    int GetRepairCost(BallParamType slot) const override {
        return costPerLife ? costPerLife * (3 - life[int(slot)]) : 5;
    }
    int GetLife(BallParamType slot) const override { return life[int(slot)]; }
    int GetMaxLife(BallParamType) const override { return 3; }
    float GetBlurSpinRateMin(BallParamType) const override { return 1; }
    float GetBlurSpinRate(BallParamType) const override { return 0.3f; }
    BallParamType CurrentBallType() const override { return current; }
    BallSelecterWeightType Weight() const override { return BallSelecterWeightType::Middle; }
    void SetBallCamera(BallCameraPort*) override {}
    BallParamType current = BallParamType::Normal;
    int life[3] = {0, 3, 3};
    int costPerLife = 0;
};

class FakeSpin : public BallSpinControllerPort {
  public:
    static void Reflect(engine::TypeInfo<FakeSpin>&) {}
    void Start() override;
    void StopBallModel() override {}
    void StopSpin() override;
};

class FakePlayerCamera : public PlayerCameraPort {
  public:
    static void Reflect(engine::TypeInfo<FakePlayerCamera>&) {}
    void Start() override;
    void SetLookTarget(engine::Transform* t) override { lookTarget = t; }
    void SetMoveTarget(engine::Transform*) override {}
    int CameraType() const override { return type; }
    void SetCameraType(int t) override { type = t; }
    int GetCangeCameraTypeMax() const override { return 6; }
    void UpdateImmediately() override {}
    void UpdateImmediatelyAll() override {}
    void SetLock(bool) override {}
    void SetNowState(PlayerCameraState) override {}
    engine::Ref<engine::Transform> lookTarget;
    int type = 0;
};

class FakeBallCamera : public BallCameraPort {
  public:
    static void Reflect(engine::TypeInfo<FakeBallCamera>&) {}
    void Start() override;
    void SetTarget(engine::Transform* t) override { target = t; }
    void SetMoveDirection(engine::Vector3) override {}
    void InOB() override {}
    void OutOB() override {}
    engine::Ref<engine::Transform> target;
};

class FakeEndCamera : public GameEndCameraPort {
  public:
    static void Reflect(engine::TypeInfo<FakeEndCamera>&) {}
    void Start() override;
    void SetTarget(engine::Transform*) override {}
};

// The pin sets: resets report through the controller's named method, falls through the bus.
class FakePinManager : public PinManagerPort {
  public:
    static void Reflect(engine::TypeInfo<FakePinManager>&) {}
    void Start() override { ReportResets(); }
    int MaxPin() const override { return maxPin; }
    void ResetPins() override;
    void ArrangementPins() override;
    void ChangeGoldPins() override;
    int CountLyingPins() const override { return lying; }
    int DownLyingPins() override;
    bool AnyPinTipping() const override { return false; }
    void ReportResets();
    int maxPin = 10;
    int lying = 0;  // pins that tip over unreported while the throw is scored
};

class FakeTutorial : public TutorialPort {
  public:
    static void Reflect(engine::TypeInfo<FakeTutorial>&) {}
    void TouchToNext() override;
};

// ---- recording HUD widgets ----

class RecFrameGUI : public FrameGUIPort {
  public:
    static void Reflect(engine::TypeInfo<RecFrameGUI>&) {}
    void SetDownPins(int scoreNum, int box, int shotNo, ResultType flag) override;
    void SetNowScore(int scoreNum, int box) override;
    void SetBGAtNowScore() override {}
    void MoveCenter(int, int, float) override {}
    ClearInfoDataPort* CleaarInfo() override { return clearInfo.get(); }
    engine::Ref<ClearInfoDataPort> clearInfo;
};

class RecLimitGUI : public LimitGUIPort {
  public:
    static void Reflect(engine::TypeInfo<RecLimitGUI>&) {}
    ClearInfoDataPort* CleaarInfo() override { return clearInfo.get(); }
    engine::Ref<ClearInfoDataPort> clearInfo;
};

class RecClearInfo : public ClearInfoDataPort {
  public:
    static void Reflect(engine::TypeInfo<RecClearInfo>&) {}
    void SetNowClearScore(int n) override;
    void SetClearScore(int n) override;
};

class RecCounter : public NumberCounterPort {
  public:
    static void Reflect(engine::TypeInfo<RecCounter>&) {}
    void SetNum(int n) override;
    void SetInfinity() override {}
    std::vector<int> values;
};

class RecChaseBall : public ChaseBallGUIPort {
  public:
    static void Reflect(engine::TypeInfo<RecChaseBall>&) {}
    void SetInit() override;
    void SetResult(ResultType type) override;
};

class RecPauseMenu : public PauseMenuPort {
  public:
    static void Reflect(engine::TypeInfo<RecPauseMenu>&) {}
    void SetPauseMode() override;
    void SetReTryMode() override;
    void VanishButton() override;
    void CloseRetryWindow() override;
    void OpenRetryCoinShortWindow() override;
    engine::GameObject* GetCoinPos() override { return nullptr; }
};

// ---- the stage ----

struct StageRecord {
    LimitType limit = LimitType::Frame;
    int frameLimit = 10;
    float timeLimit = 60;
    int strokeLimit = 10;
    ClearType clear = ClearType::Score;
    int clearScore = 0;
    bool continuityStrike = false;
    bool notPinReset = false;
    std::vector<int> frameStars = {200, 150, 100, 0};
    std::vector<float> timeStars = {30, 45, 60, 0};
    std::vector<int> strokeStars = {3, 5, 8, 0};
    std::vector<int> bonus = {0, 0, 0, 0};  // coins by ResultStar
    bool scoreMission = false;
    std::string leaderboardID;
};

class StageWorld {
  public:
    static constexpr float kDt = 0.05f;  // a coarse headless frame keeps the long waits cheap

    // `realHud`: the game's HUD template (Prefab/Gui/Hud) with a GUI camera instead of the
    // recording widgets, so tests see what a player would.
    explicit StageWorld(const StageRecord& record, int playerNo = 0, bool withPlayerCamera = true,
                        bool realHud = false);
    ~StageWorld();

    engine::World& world() { return *mWorld; }
    StageFlowBase& stage() { return *mStage; }
    GameManager& gm() { return *mGm; }
    FakePlayer* player() const;
    CallLog& log() { return *mLog; }
    const std::string& sceneName() const { return mScene; }
    std::filesystem::path saveDir() const { return mRoot / "save"; }
    std::filesystem::path assetRoot() const { return mRoot; }

    void Frames(int n);
    void Seconds(float s);
    void FadeInDone() { mStage->CompleteFadeIn(); }

    // Posts falls on the bus as the pins do.
    void KnockPins(int n, int coin = 1, bool gold = false);
    // One throw: the player's gesture, the release, n pins falling, the ball at rest. Does not wait.
    void Throw(int pins, int coin = 1);
    // Steps until the player has the turn again or the stage has ended; false on a time-out.
    bool UntilTurnOrEnd(float maxSeconds = 10);
    // Throw and wait for its scoring to finish.
    void Ball(int pins) {
        Throw(pins);
        ASSERT_TRUE(UntilTurnOrEnd());
    }

    engine::GameObject* hudObject(const char* name) const;
    // A click on the button at `path` below the HUD, as the touch router delivers one; false when
    // there is no such button or it cannot be touched (hidden).
    bool Click(const char* path);
    // The summary's "hud" object as it stands after the last frame.
    engine::Json HudSummary() const;
    RecCounter* limitCounter() const { return mLimitCounter.get(); }
    ProductionManager* production() const { return mProduction.get(); }
    ResultGUIManager* result() const { return mResult.get(); }
    FakeBallSelecter* holder() const { return mHolder.get(); }
    FakeBallCamera* ballCamera() const { return mBallCamera.get(); }
    FakePlayerCamera* playerCamera() const { return mPlayerCamera.get(); }
    FakeEndCamera* endCamera() const { return mEndCamera.get(); }

  private:
    std::filesystem::path mRoot;
    std::string mScene;
    std::unique_ptr<engine::World> mWorld;
    CallLog* mLog = nullptr;
    GameManager* mGm = nullptr;
    StageFlowBase* mStage = nullptr;
    engine::Ref<RecCounter> mLimitCounter;
    engine::Ref<ProductionManager> mProduction;
    engine::Ref<ResultGUIManager> mResult;
    engine::Ref<FakeBallSelecter> mHolder;
    engine::Ref<FakeBallCamera> mBallCamera;
    engine::Ref<FakePlayerCamera> mPlayerCamera;
    engine::Ref<FakeEndCamera> mEndCamera;
    engine::Ref<PinDownEventData> mPinEvent;
};

}  // namespace stage_test
