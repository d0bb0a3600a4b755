#include "stage_fixture.h"

#include "engine/gui/button.h"
#include "engine/gui/gui_camera.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/app.h"
#include "game/sound/sound_manager.h"
#include "game/ui/fade.h"

namespace stage_test {

namespace {

// The enum's value is the index, so the names must keep the enum's order, and a new value needs a
// name here before it is logged. The text becomes part of the recorded calls that tests compare.
const char* Name(ResultType t) {
    static const char* names[] = {"Strike", "Spare", "Miss", "None"};
    return names[int(t)];
}
// Indexed by value like the names above: 5 gives "Cleared" and 6 gives "Failed", the words tests
// look for in Player.StartGameClear(...).
const char* Name(AnimatorResultParam p) {
    static const char* names[] = {"Idle", "Strike", "Spare", "Gutter", "Wait", "Cleared", "Failed"};
    return names[int(p)];
}

StageFlowBase* Stage(engine::World& w) {
    return StageFlowBase::Instance(w);
}

// Creates the parent folders first, because an output stream does not create them. The stream is a
// temporary that closes at the end of its statement, so the text is on disk when the function
// returns.
void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// Turns the record into the JSON the stage loads, with enums written as their integers. Values are
// passed through unchecked on purpose of use: a frameLimit of 11 or -3 must reach the stage as it
// is for the clamping tests to work.
engine::Json RecordJson(const StageRecord& r) {
    engine::Json j;
    j["_LimitType"] = int(r.limit);
    j["_FrameLimit"] = r.frameLimit;
    j["_TimeLimit"] = r.timeLimit;
    j["_StrokeLimit"] = r.strokeLimit;
    j["_ResultFrameLimit"] = r.frameStars;
    j["_ResultTimeLimit"] = r.timeStars;
    j["_ResultStrokeLimit"] = r.strokeStars;
    j["_ClearType"] = int(r.clear);
    j["_ClearScore"] = r.clearScore;
    j["_IsContinuityStrike"] = r.continuityStrike;
    j["_IsNotPinReset"] = r.notPinReset;
    j["_ClearReward"] = {{"bonusCoin", r.bonus}};
    j["_IsScoreMission"] = r.scoreMission;
    j["_LeaderBoardID"] = r.leaderboardID;
    return j;
}

// Creates an object holding one T, at the top level or under parent, and returns the component.
// The object is created in the world, so callers keep a plain pointer that must not be used after
// the world is gone.
template <class T>
T* Add(engine::World& w, const char* name, engine::GameObject* parent = nullptr) {
    auto& go = w.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    return go.AddComponent<T>();
}

}  // namespace

// Counts entries equal to the whole text, arguments included, so "Player.StartResult" alone does
// not match "Player.StartResult(Strike)".
int CallLog::Count(const std::string& call) const {
    return int(std::count(calls.begin(), calls.end(), call));
}

void Record(engine::World& w, std::string call) {
    if (auto* log = w.Get<CallLog>()) log->calls.push_back(std::move(call));
}

// ---- stand-ins --------------------------------------------------------------------------------

void FakePlayer::Start() {
    registered = Stage(world())->RegisterPlayer(this);
}
void FakePlayer::SetBallSelecter(BallSelecterPort*) {}
// idleCount rises by one for each turn handed to the player, so a test can compare two readings to
// see whether another turn came. The waiting flag set here stays up until StartShot clears it.
void FakePlayer::StartIdle() {
    ++idleCount;
    mIsWait = true;
    Record(world(), "Player.StartIdle");
}
void FakePlayer::StartShot(engine::Vector3) {
    mIsWait = false;
    Record(world(), "Player.StartShot");
}
void FakePlayer::StartShotWait() {
    Record(world(), "Player.StartShotWait");
}
void FakePlayer::StartResult(AnimatorResultParam p) {
    mResult = p;
    Record(world(), std::string("Player.StartResult(") + Name(p) + ")");
}
// Writes the same mResult as StartResult, so after the stage ends the field holds the ending and
// no longer the last throw's result.
void FakePlayer::StartGameClear(AnimatorResultParam p) {
    mResult = p;
    Record(world(), std::string("Player.StartGameClear(") + Name(p) + ")");
}

void FakeBall::Start() {
    registered = Stage(world())->RegisterBall(this);
}
void FakeBall::Wait() {
    Record(world(), "Ball.Wait");
}
// The velocity is ignored and nothing moves, so no pin falls by itself; tests report fallen pins
// through KnockPins.
void FakeBall::Shot(engine::Vector3) {
    Record(world(), "Ball.Shot");
}
void FakeBall::StopWaitShotEnd() {
    Record(world(), "Ball.StopWaitShotEnd");
}

void FakeBallSelecter::Start() {
    Stage(world())->RegisterBallSelecter(this);
}
// Returns the price to pay, or 0 when the money falls short, and leaves the payment to the caller.
// With a cost of 10, money of 9 returns 0 and changes nothing, while exactly 10 restores the
// slot's life to 3 and returns 10.
int FakeBallSelecter::RepairBall(BallParamType slot, int money) {
    const int cost = GetRepairCost(slot);
    if (money < cost) return 0;
    life[int(slot)] = 3;
    return cost;
}

void FakeSpin::Start() {
    Stage(world())->RegisterBallSpinController(this);
}
void FakeSpin::StopSpin() {
    Record(world(), "Spin.StopSpin");
}

void FakePlayerCamera::Start() {
    Stage(world())->RegisterPlayerCamera(this);
}
void FakeBallCamera::Start() {
    Stage(world())->RegisterBallCamera(this);
}
void FakeEndCamera::Start() {
    Stage(world())->RegisterGameEndCamera(this);
}

// Sends one message per pin, maxPin in all, as if each pin had reported its own reset. The message
// name is matched as text, so its spelling must stay the same as the receiver's.
void FakePinManager::ReportResets() {
    auto* stage = Stage(world());
    for (int i = 0; i < maxPin; ++i) world().SendMessage(stage->gameObject(), "RecievePinReset");
}
// The call is recorded before the pins answer, so it stands in the log ahead of whatever the stage
// does in response. The answers come within this same call, with no frames in between.
void FakePinManager::ResetPins() {
    Record(world(), "Pins.ResetPins");
    ReportResets();
}
void FakePinManager::ArrangementPins() {
    Record(world(), "Pins.ArrangementPins");
}
// Raises one pin-down event, worth 1 coin, for each pin in lying, and returns how many there were.
// The event component is created on first use and reused later. The count is copied first because
// lying is cleared before the return, so a second call gives 0 until a test sets lying again.
int FakePinManager::DownLyingPins() {
    auto* data = GetComponent<PinDownEventData>();
    if (!data) data = gameObject().AddComponent<PinDownEventData>();
    data->_Coin = 1;
    const int n = lying;
    for (int i = 0; i < n; ++i) EventManager::Instance(world())->TriggerEvent(*data);
    lying = 0;
    return n;
}
void FakePinManager::ChangeGoldPins() {
    Record(world(), "Pins.ChangeGoldPins");
}

void FakeTutorial::TouchToNext() {
    Record(world(), "Tutorial.TouchToNext");
}

// Arguments are joined by commas without spaces, and tests must write them the same way.
void RecFrameGUI::SetDownPins(int scoreNum, int box, int shotNo, ResultType flag) {
    Record(world(), "Frame.SetDownPins(" + std::to_string(scoreNum) + "," + std::to_string(box) + "," +
                        std::to_string(shotNo) + "," + Name(flag) + ")");
}
void RecFrameGUI::SetNowScore(int scoreNum, int box) {
    Record(world(), "Frame.SetNowScore(" + std::to_string(scoreNum) + "," + std::to_string(box) + ")");
}
void RecClearInfo::SetNowClearScore(int n) {
    Record(world(), "Clear.SetNow(" + std::to_string(n) + ")");
}
void RecClearInfo::SetClearScore(int n) {
    Record(world(), "Clear.Set(" + std::to_string(n) + ")");
}
// Keeps the numbers in order in its own list instead of the CallLog, so a test can read the whole
// run of values shown.
void RecCounter::SetNum(int n) {
    values.push_back(n);
}
void RecChaseBall::SetInit() {
    Record(world(), "Chase.SetInit");
}
void RecChaseBall::SetResult(ResultType t) {
    Record(world(), std::string("Chase.SetResult(") + Name(t) + ")");
}
void RecPauseMenu::SetPauseMode() {
    Record(world(), "Pause.SetPauseMode");
}
void RecPauseMenu::SetReTryMode() {
    Record(world(), "Pause.SetReTryMode");
}
void RecPauseMenu::VanishButton() {
    Record(world(), "Pause.VanishButton");
}
void RecPauseMenu::CloseRetryWindow() {
    Record(world(), "Pause.CloseRetryWindow");
}
void RecPauseMenu::OpenRetryCoinShortWindow() {
    Record(world(), "Pause.OpenRetryCoinShortWindow");
}

// Registration lets JSON name a component by its type, as TestPlayer.json does with "FakePlayer"
// when the player is made from a template.
ENGINE_REGISTER_COMPONENT(FakePlayer);
ENGINE_REGISTER_COMPONENT(FakeBall);
ENGINE_REGISTER_COMPONENT(FakeBallSelecter);
ENGINE_REGISTER_COMPONENT(FakeSpin);
ENGINE_REGISTER_COMPONENT(FakePlayerCamera);
ENGINE_REGISTER_COMPONENT(FakeBallCamera);
ENGINE_REGISTER_COMPONENT(FakeEndCamera);
ENGINE_REGISTER_COMPONENT(FakePinManager);
ENGINE_REGISTER_COMPONENT(FakeTutorial);
ENGINE_REGISTER_COMPONENT(RecFrameGUI);
ENGINE_REGISTER_COMPONENT(RecLimitGUI);
ENGINE_REGISTER_COMPONENT(RecClearInfo);
ENGINE_REGISTER_COMPONENT(RecCounter);
ENGINE_REGISTER_COMPONENT(RecChaseBall);
ENGINE_REGISTER_COMPONENT(RecPauseMenu);

// ---- the stage --------------------------------------------------------------------------------

StageWorld::StageWorld(const StageRecord& record, int playerNo, bool withPlayerCamera, bool realHud) {
    // The process id and this counter give each world its own folder, such as stage_test_1234_2
    // for the second world of process 1234, so tests running side by side do not share files.
    static int serial = 0;
    mRoot = std::filesystem::temp_directory_path() /
            ("stage_test_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    // The number ties the scene to its record: Stage101 goes with StageInfo101.json, so the two
    // names must change together.
    mScene = "Stage101";
    WriteFile(mRoot / "Scenes" / (mScene + ".json"), R"({ "objects": [] })");
    WriteFile(mRoot / "Scenes" / "StageSelect.json", R"({ "objects": [] })");
    WriteFile(mRoot / "Stage" / "StageInfo101.json", RecordJson(record).dump());
    WriteFile(mRoot / "Prefab" / "TestPlayer.json",
              R"({ "name": "Player", "components": [ { "type": "FakePlayer" } ] })");

    engine::WorldConfig config;
    config.assetRoots = {mRoot};
    // The HUD template loaded at the end of the constructor is not among the files written above,
    // so it has to come from these asset folders.
    if (realHud) config.assetRoots.insert(config.assetRoots.end(), {STRIKE_SOURCE_ASSETS, STRIKE_GENERATED_ASSETS});
    config.fixedClock = true;
    mWorld = std::make_unique<engine::World>(config);
    auto& w = *mWorld;
    // Tests search the world's log for text, so its lines have to be captured from the start.
    w.log().SetCapture(true);
    w.log().SetStderrLevel(engine::LogLevel::Error);
    mLog = &w.Add(std::make_unique<CallLog>());
    w.Add(std::make_unique<engine::RunSummary>());
    EXPECT_TRUE(w.LoadSceneNow(mScene));

    // Set before GameManager exists and placed under mRoot, so saves go to a folder of this
    // world's own that the destructor deletes.
    w.platform().dataDirectory = (mRoot / "save").string() + "/";
    std::filesystem::create_directories(mRoot / "save");
    Add<SoundManager>(w, "SoundManager");
    Add<Fade>(w, "Fade");
    mGm = Add<GameManager>(w, "GameManager");
    mGm->SetPlayerNo(playerNo);
    // A known starting balance, so that tests can work out what coins and costs do to it.
    mGm->GetPlayerData().money = 100;
    Add<EventManager>(w, "EventManager");

    // The recording HUD's panels (and the production banners) hang under "HUD"; with the real HUD
    // the banners get a holder of their own.
    engine::Transform* panels = realHud ? &w.CreateGameObject("Banners").transform() : nullptr;
    // Holds panels by reference, so a panel's parent is whatever panels points to at the moment of
    // the call, not when the lambda is made.
    auto panel = [&](const char* name) { return &w.CreateGameObject(name, panels); };
    if (!realHud) {
        // The HUD: the real manager over recording widgets.
        auto* hud = Add<InGameGUIManager>(w, "HUD");
        panels = &hud->transform();
        hud->mainGUI = panel("mainGUI");
        hud->pinZoomGUI = panel("pinZoomGUI");
        hud->ballSelectGUI = panel("ballSelectGUI");
        hud->pauseGUI = panel("pauseGUI");
        hud->pauseGUI->AddComponent<RecPauseMenu>();
        hud->resultGUI = panel("resultGUI");
        hud->productGUI = panel("productGUI");
        hud->chaseBallGUI = panel("chaseBallGUI");
        hud->chaseBallGUI->AddComponent<RecChaseBall>();
        hud->subInfoGUI = panel("subInfoGUI");
        hud->repairPleaseWindow = panel("repairPleaseWindow");
        hud->repairPleaseWindow->SetActive(false);
        hud->frameGUI = panel("frameGUI");
        // This clear info and the one on limitGUI log identical text, so a Clear.SetNow entry does
        // not tell which of the two was called.
        hud->frameGUI->AddComponent<RecFrameGUI>()->clearInfo = hud->frameGUI->AddComponent<RecClearInfo>();
        hud->limitGUI = panel("limitGUI");
        hud->limitGUI->AddComponent<RecLimitGUI>()->clearInfo = hud->limitGUI->AddComponent<RecClearInfo>();
        // Set only with the recording HUD, so tests that ask for the real HUD have no limit
        // counter to read.
        mLimitCounter = panel("limitNumbers")->AddComponent<RecCounter>();
        hud->limitNumbers = mLimitCounter;
    }

    mProduction = Add<ProductionManager>(w, "Production");
    // Banners that drop in without reporting their end: the tests send the end themselves.
    auto banner = [&](const char* name) {
        // Banners start inactive, so finding one active later shows that the stage turned it on.
        // One target and one time describe a single drop of 0.3 seconds.
        engine::GameObject* go = panel(name);
        go->SetActive(false);
        auto* fall = go->AddComponent<FallBouncingAnimation>();
        fall->targetPositions = {{0, 150}};
        fall->moveTimes = {0.3f};
        return fall;
    };
    mProduction->MissionClearAnimation = banner("MissionClear");
    mProduction->MissionFaildAnimation = banner("MissionFaild");
    mResult = Add<ResultGUIManager>(w, "Result");

    // Left out on request, so a test can run the stage with no player camera registered.
    if (withPlayerCamera) mPlayerCamera = Add<FakePlayerCamera>(w, "PlayerCamera");
    mBallCamera = Add<FakeBallCamera>(w, "BallCamera");
    mEndCamera = Add<FakeEndCamera>(w, "GameEndCamera");
    Add<FakePinManager>(w, "Pins");
    mHolder = Add<FakeBallSelecter>(w, "BallSelecter");
    Add<FakeBall>(w, "Ball", &mHolder->gameObject());
    Add<FakeSpin>(w, "SpinPad");
    // One event object serves the whole world; KnockPins fills it in again before raising it.
    mPinEvent = Add<PinDownEventData>(w, "PinDownEvent");

    mStage = Add<StageFlowBase>(w, "StageFlow");
    // Both characters share one template, so whichever the stage picks, the player it creates is a
    // FakePlayer.
    mStage->player_boy = w.assets().Load<engine::Template>("Prefab/TestPlayer");
    mStage->player_girl = mStage->player_boy;
    auto& startPoint = w.CreateGameObject("Island").transform();
    mStage->RegisterStartPoint(&w.CreateGameObject("StartPoint", &startPoint).transform());
    if (realHud) {
        // After the controller, as stage scenes order them: the HUD reads the stage record.
        w.CreateGameObject("GUICamera").AddComponent<engine::GuiCamera>();
        auto tpl = w.assets().Load<engine::Template>("Prefab/Gui/Hud");
        // A failed EXPECT does not stop the constructor, so the check below is still needed before
        // the template is dereferenced.
        EXPECT_TRUE(tpl);
        if (tpl) w.Instantiate(*tpl, engine::vec::zero, engine::quat::Identity());
    }
}

// Presses and releases at the same point, which makes a click without a drag. A missing HUD, path
// or button, or a button that is not touchable, gives false rather than a test failure, so a test
// can also check that a button cannot be used.
bool StageWorld::Click(const char* path) {
    auto* hud = InGameGUIManager::Instance(*mWorld);
    auto* t = hud ? hud->transform().Find(path) : nullptr;
    auto* button = t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
    if (!button || !button->IsTouchable()) return false;
    button->Press(1, engine::Vector2(0, 0), engine::Vector2(0, 0));
    button->Release(engine::Vector2(0, 0), engine::Vector2(0, 0), true, false);
    return true;
}

// Gives an empty object when there is no summary or no "hud" entry, so callers can look up keys
// without checking first.
engine::Json StageWorld::HudSummary() const {
    auto* summary = mWorld->Get<engine::RunSummary>();
    return summary && summary->game.contains("hud") ? summary->game["hud"] : engine::Json::object();
}

StageWorld::~StageWorld() {
    // The world goes first, so that nothing in it still uses the folder when it is deleted. The
    // error code form keeps a failed removal from throwing out of the destructor.
    mWorld.reset();
    std::error_code ec;
    std::filesystem::remove_all(mRoot, ec);
}

// Looked up on each call because the fixture hands the stage a template and does not create or
// keep the player itself.
FakePlayer* StageWorld::player() const {
    return mWorld->FindObjectOfType<FakePlayer>();
}

void StageWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) mWorld->Step(kDt);
}

// Adding a half rounds to the nearest whole step; without it a quotient of 293.99 would be cut to
// 293 and the wait would end a frame early.
void StageWorld::Seconds(float s) {
    Frames(int(s / kDt + 0.5f));
}

// Raises n events that share one coin value and one gold flag, so a throw with mixed pins takes
// several calls. Both fields are set each time, which keeps a gold pin from leaking into the next
// call.
void StageWorld::KnockPins(int n, int coin, bool gold) {
    auto* bus = EventManager::Instance(*mWorld);
    mPinEvent->_Coin = coin;
    mPinEvent->_IsGold = gold;
    for (int i = 0; i < n; ++i) bus->TriggerEvent(*mPinEvent);
}

// Plays one throw in the order the stage expects: shot started, ball released, pins down, then
// scoring. No frame passes in between, and the score sequence is left for UntilTurnOrEnd to run
// out.
void StageWorld::Throw(int pins, int coin) {
    mStage->StartShotPlayer(engine::Vector3(0, 0, 1));
    mStage->ShotBall(engine::Vector3(0, 0, 5));
    KnockPins(pins, coin);
    mStage->ScoreResult();
}

// Steps the world until the score sequence stops or the time is used up, and returns whether it
// stopped. The test comes before the step, so a sequence that is not running costs no frames. The
// coroutine is found by name, so renaming it in the stage would end this wait at once.
bool StageWorld::UntilTurnOrEnd(float maxSeconds) {
    for (float t = 0; t < maxSeconds; t += kDt) {
        if (!mStage->IsCoroutineRunning("ScoreSequence")) return true;
        mWorld->Step(kDt);
    }
    // The loop leaves without looking at the outcome of its last step, so that is checked here.
    return !mStage->IsCoroutineRunning("ScoreSequence");
}

// Returns null when there is no HUD or no object of that name, so a test that follows the pointer
// directly relies on the panel being there.
engine::GameObject* StageWorld::hudObject(const char* name) const {
    auto* hud = InGameGUIManager::Instance(*mWorld);
    auto* t = hud ? hud->transform().Find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

}  // namespace stage_test
