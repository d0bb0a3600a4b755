// Stage controller: lifecycle, registration of actors and cameras, relays, turn cycle.
#include "game/stage/stage_flow_base.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/app.h"
#include "game/core/event_data_component.h"
#include "game/core/event_manager.h"
#include "game/core/game_manager.h"
#include "game/hud/in_game_gui_manager.h"
#include "game/sound/sound_manager.h"
#include "game/ui/fade.h"

namespace game {

namespace {
// These names are the keys coroutines are started and stopped under. ShotBall starts the camera
// switch under this one; IdlePlayer and ScoreResult cancel it by the same key, so a start under
// another string could no longer be cancelled.
constexpr const char* kBallCameraSequence = "StartBallCamera";
constexpr const char* kScoreSequence = "ScoreSequence";
}  // namespace

// The rank runs downwards: 0 is the best result and gives "Three", 3 gives "None". A value outside
// 0 to 3 gives the text "-1" rather than a null pointer, so the caller can always print it.
const char* ResultStarName(int star) {
    switch (star) {
        case 0:
            return "Three";
        case 1:
            return "Two";
        case 2:
            return "One";
        case 3:
            return "None";
        default:
            return "-1";
    }
}

// The strings are the names by which other objects reach these members: Start, for one, hands the
// fader "CompleteFadeIn" as text. Renaming a C++ member is harmless as long as its string stays;
// changing a string, even to mend its spelling, breaks whatever still uses the old one.
void StageFlowBase::Reflect(engine::TypeInfo<StageFlowBase>& t) {
    t.Field("_EventMoveIsLandStart", &StageFlowBase::_EventMoveIsLandStart);
    t.Field("player_girl", &StageFlowBase::player_girl);
    t.Field("player_boy", &StageFlowBase::player_boy);
    t.Field("ball_shadow", &StageFlowBase::ball_shadow);
    t.Field("player_shadow", &StageFlowBase::player_shadow);
    t.Field("playerMoveLimit", &StageFlowBase::playerMoveLimit);
    // Bindings: the fader, the start sequence, the retry and retire buttons, event receivers.
    t.Method("CompleteFadeIn", &StageFlowBase::CompleteFadeIn);
    t.Method("Restart", &StageFlowBase::Restart);
    t.Method("GotoTitle", &StageFlowBase::GotoTitle);
    t.Method("GameOver", &StageFlowBase::GameOver);
    t.Method("RecievePinEntry", &StageFlowBase::RecievePinEntry);
    t.Method("RecievePinReset", &StageFlowBase::RecievePinReset);
    t.Method("ChangePlayerCameraType", &StageFlowBase::ChangePlayerCameraType);
    t.Method("ChangeLookdownCameraTarget", &StageFlowBase::ChangeLookdownCameraTarget);
}
ENGINE_REGISTER_COMPONENT(StageFlowBase);

// ---- lifecycle --------------------------------------------------------------------------------

void StageFlowBase::Awake() {
    // The record is read here rather than in Start because the limits and the frame count taken
    // from it are used from Start onwards, first by PublishSummary.
    LoadStageRecord();
}

void StageFlowBase::LoadStageRecord() {
    auto& w = world();
    auto record = StageExcelData::LoadForScene(w, w.activeSceneName(), GameManager::Instance(w));
    // Without a record for the active scene mData keeps its defaults, and the clamp below still
    // yields a usable frame count: 0 becomes 1, and anything above MaxFrame becomes MaxFrame.
    if (record) mData = *record;
    // The record's loader has reported a count outside the frame tables; a time or stroke stage
    // that leaves it out still scores through one frame of the tables.
    mFrameLimit = std::clamp(mData._FrameLimit, 1, MaxFrame);
}

void StageFlowBase::Start() {
    auto& w = world();
    if (auto* sound = SoundManager::Instance(w)) {
        sound->PlayBGM("GameBGM", BGMType::Primary, 1.0f);
        sound->PlayBGM("EnvironmentBGM", BGMType::Secondary, 1.0f);
    }
    // Only the permission to count time. The counting coroutine itself is started by
    // CompleteFadeIn, and only on a stage with a time limit.
    mIsUpdateTime = true;
    auto* gm = GameManager::Instance(w);
    // A player that has already registered is kept and no second one is made. The new instance is
    // not stored here; mPlayer is filled when the player calls RegisterPlayer.
    if (!mPlayer && gm) {
        const int no = gm->PlayerNo();
        // One branch is nullptr, so the whole expression yields a temporary shared_ptr. Binding it
        // to a const reference keeps that temporary alive to the end of the block, which covers
        // the Instantiate call. A number other than 0 or 1 creates no player.
        const std::shared_ptr<engine::Template>& tpl =
            no == 1 ? player_girl : (no == 0 ? player_boy : nullptr);
        if (tpl) w.Instantiate(*tpl, engine::Vector3(0, 100, 0), engine::quat::Identity());
    }
    // Both shadows start at the origin without an owner; SetBallShadowParent and
    // SetPlayerShadowParent attach them later. A missing template leaves the reference empty, and
    // those methods then do nothing.
    if (ball_shadow) mBallShadow = w.Instantiate(*ball_shadow, engine::vec::zero, engine::quat::Identity());
    if (player_shadow)
        mPlayerShadow = w.Instantiate(*player_shadow, engine::vec::zero, engine::quat::Identity());
    // The fader reports back by method name on this game object, so the string has to match the
    // one registered in Reflect.
    if (auto* fade = Fade::Instance(w))
        fade->FadeIn(fade->DefaultFadeTime(), &gameObject(), "CompleteFadeIn");
    if (auto* bus = EventManager::Instance(w)) {
        // OnDestroy removes the handler by building the same binding again, so the object, the
        // method and the event type must stay identical in both places.
        bus->AddHandler(GameEventType::EventPinDown.Type(),
                        EventHandler::Bind(this, &StageFlowBase::RecievePinDown));
        mPinDownSubscribed = true;
    }
    if (gm) w.log().Info("GetMissionNo = " + std::to_string(gm->GetMissionNo()));
    // Publishes once straight away, so the summary has its stage entries before the first
    // LateUpdate.
    PublishSummary();
}

void StageFlowBase::OnDestroy() {
    // The bus outlives the scene; leave no handler pointing at a dead controller.
    if (mPinDownSubscribed) {
        // At shutdown the bus may already be gone. IsAlive is asked before Instance, and with a
        // dead bus there is nothing left to remove.
        if (EventManager::IsAlive(world())) {
            EventManager::Instance(world())->RemoveHandler(
                GameEventType::EventPinDown.Type(), EventHandler::Bind(this, &StageFlowBase::RecievePinDown));
        }
        mPinDownSubscribed = false;
    }
}

void StageFlowBase::Update() {
    UpdateNextScene();
}

void StageFlowBase::LateUpdate() {
    PublishSummary();
}

// Scene changes are requested, not made on the spot: Restart fills mNextScene and raises
// mIsResultEnd, and the next Update acts on them here. The load therefore does not start in the
// middle of a button callback.
void StageFlowBase::UpdateNextScene() {
    if (!mIsResultEnd) return;
    if (auto* gm = GameManager::Instance(world())) {
        // Saved before the load is requested, so that changes made after an earlier save, such as
        // the retry count raised in Restart, are written too.
        gm->Save();
        gm->LoadNextScene(mNextScene);
    }
    // Lowered even when there is no GameManager, so one request is handled once and not repeated
    // each frame.
    mIsResultEnd = false;
}

InGameGUIManager* StageFlowBase::Hud() const {
    return InGameGUIManager::Instance(world());
}

PinManagerPort* StageFlowBase::Pins() const {
    // Searches the world on every call and keeps no pointer. The result can be null, and is better
    // held in a local than fetched repeatedly in a loop.
    return world().FindObjectOfType<PinManagerPort>();
}

void StageFlowBase::PostIslandStart() {
    // The event is an optional designer field; a stage that leaves it empty simply posts nothing.
    if (!_EventMoveIsLandStart) return;
    if (auto* bus = EventManager::Instance(world())) bus->TriggerEvent(*_EventMoveIsLandStart);
}

// The run summary's "game" object carries the stage's figures.
void StageFlowBase::PublishSummary() {
    auto* summary = world().Get<engine::RunSummary>();
    if (!summary) return;
    // Called every frame; the figures change a few times a throw, so rebuild only then.
    std::vector<double>& figures = mFigures;  // kept between frames: no allocation per frame
    // This list decides whether the summary is rebuilt. A figure added to the JSON below must be
    // added here as well, or a change in that figure alone would go unpublished. With a frame
    // limit of 3 the list has 18 fixed values and 3 frame scores, 21 in all.
    figures.assign({double(mData._LimitType), double(mData._ClearType), double(mScore), double(mFrameCount),
                    double(mStrikeCount), double(mSpareCount), double(mPinDownTotalCount),
                    double(mGoldPinDownTotalCount), double(mCoin), double(mShotCount), double(mElapsedTime),
                    double(mIsGameClear), double(mIsGameOver), double(mResultStar), double(mFrameLimit),
                    double(mLyingPinsAtScoring), double(mLyingPinsUncounted), mLongestThrowSeconds});
    for (int f = 0; f < mFrameLimit; ++f) figures.push_back(mFrameTable.FrameScore(f));
    // The second test forces a rebuild when the summary has no stage entry yet, even if the
    // figures match those published last.
    if (figures == mPublishedFigures && summary->game.contains("stage")) return;
    // The swap stores the new figures and hands the old buffer back for reuse. From here on the
    // reference named figures shows the previous values, which is why the totals below are read
    // from mFrameTable again.
    std::swap(mPublishedFigures, figures);
    engine::Json totals = engine::Json::array();
    for (int f = 0; f < mFrameLimit; ++f) totals.push_back(mFrameTable.FrameScore(f));
    auto& g = summary->game;
    g["stage"] = world().activeSceneName();
    g["limitType"] = int(mData._LimitType);
    g["clearType"] = int(mData._ClearType);
    g["score"] = mScore;
    g["frameTotals"] = totals;
    g["frame"] = mFrameCount;
    g["strikes"] = mStrikeCount;
    g["spares"] = mSpareCount;
    g["pinsDown"] = mPinDownTotalCount;
    g["goldPins"] = mGoldPinDownTotalCount;
    g["lyingPinsAtScoring"] = mLyingPinsAtScoring;
    g["lyingPinsUncounted"] = mLyingPinsUncounted;
    g["longestThrowSeconds"] = mLongestThrowSeconds;
    g["coins"] = mCoin;
    g["shots"] = mShotCount;
    g["elapsedTime"] = mElapsedTime;
    g["cleared"] = mIsGameClear;
    g["lost"] = mIsGameOver;
    // The rank is reported as None until the stage has been cleared or lost, whatever mResultStar
    // holds in the meantime.
    g["starRank"] = mIsGameClear || mIsGameOver ? mResultStar : int(ResultStar::None);
}

// ---- registration ----------------------------------------------------------------------------

bool StageFlowBase::RegisterPlayer(PlayerPort* player) {
    // The first player wins: a null or a second registration is refused and changes nothing.
    if (!player || mPlayer) return false;
    mPlayer = player;
    // Cameras that registered before the player get their targets now; the null tests cover those
    // that have not arrived.
    if (mPlayerCamera) {
        mPlayerCamera->SetLookTarget(&player->transform());
        mPlayerCamera->SetMoveTarget(&player->transform());
    }
    if (mGameEndCamera) mGameEndCamera->SetTarget(&player->transform());
    // A turn needs both player and ball. If the ball came first, the turn starts here; if the
    // player came first, RegisterBall starts it. IdlePlayer is virtual, so a derived stage's own
    // version runs.
    if (mBall) {
        IdlePlayer();
        if (mBallCamera) mBallCamera->SetTarget(&mBall->transform());
    }
    if (mBallSelecter) {
        world().log().Info("RegisterPlayer");
        mPlayer->SetBallSelecter(mBallSelecter.get());
        mBallSelecter->SetBallCamera(mBallCamera.get());
    }
    // Puts the player under the start point's parent. RegisterStartPoint does the same when the
    // point is the later of the two.
    if (mStartPoint) SetPlayerParent(mStartPoint->parent());
    return true;
}

// Registers the ball and also starts a turn when a player is present. Use ChangeRegisterBall to
// exchange the ball without starting one.
bool StageFlowBase::RegisterBall(BallPort* ball) {
    if (!ChangeRegisterBall(ball)) return false;
    if (mPlayer) IdlePlayer();
    return true;
}

bool StageFlowBase::ChangeRegisterBall(BallPort* ball) {
    // Unlike the player, a ball may be replaced by a different one. False means null or the ball
    // already in use, and RegisterBall then starts no turn.
    if (!ball || mBall == ball) return false;
    mBall = ball;
    if (mBallCamera) mBallCamera->SetTarget(&ball->transform());
    return true;
}

bool StageFlowBase::RegisterBallSelecter(BallSelecterPort* holder) {
    if (!holder || mBallSelecter) return false;
    mBallSelecter = holder;
    // Must follow the assignment above, because ChangeBall reaches the selecter through
    // mBallSelecter. Every stage thus begins on the Normal slot, with the HUD told of it.
    ChangeBall(BallParamType::Normal);
    if (mPlayer) {
        world().log().Info("RegisterBallSelecter");
        mPlayer->SetBallSelecter(holder);
        holder->SetBallCamera(mBallCamera.get());
    }
    return true;
}

void StageFlowBase::RegisterBallSpinController(BallSpinControllerPort* control) {
    mBallSpinController = control;
    // The pad starts switched off; StartBallCamera turns it on once the ball is followed.
    SetActiveBallSpinController(false);
}

// The camera registrations all store the pointer and switch the camera off, leaving it to
// SwitchCamera and the SetActive methods to choose the view. Passing null clears the reference.
void StageFlowBase::RegisterPlayerCamera(PlayerCameraPort* camera) {
    mPlayerCamera = camera;
    if (camera) camera->SetActive(false);
}
void StageFlowBase::RegisterBallCamera(BallCameraPort* camera) {
    mBallCamera = camera;
    if (camera) camera->SetActive(false);
}
void StageFlowBase::RegisterGameEndCamera(GameEndCameraPort* camera) {
    mGameEndCamera = camera;
    if (camera) camera->SetActive(false);
}
void StageFlowBase::RegisterPinZoomCamera(CameraPort* camera) {
    mPinZoomCamera = camera;
    if (camera) camera->SetActive(false);
}
void StageFlowBase::RegisterLookdownCamera(LookdownCameraPort* camera) {
    mLookdownCamera = camera;
    if (camera) camera->SetActive(false);
}
void StageFlowBase::RegisterMap(MapPort* map) {
    mMap = map;
}
// Null clears the point and leaves the player under its present parent.
void StageFlowBase::RegisterStartPoint(engine::Transform* point) {
    mStartPoint = point;
    if (point && mPlayer) SetPlayerParent(point->parent());
}
void StageFlowBase::RegisterGoalPoint(engine::Transform* point) {
    mGoalPoint = point;
}

void StageFlowBase::SetBallShadowParent(BallPort* ball) {
    // Does nothing before Start has created the shadow, so the ball has to be handed over after
    // that.
    if (!ball || !mBallShadow) return;
    if (auto* shadow = mBallShadow->GetComponent<RoundShadowPort>()) shadow->SetParentBall(ball);
}

void StageFlowBase::SetPlayerShadowParent(PlayerPort* player) {
    if (!player || !mPlayerShadow) return;
    if (auto* shadow = mPlayerShadow->GetComponent<PlayerShadowPort>()) shadow->SetParentPlayer(player);
}

// ---- turn cycle -------------------------------------------------------------------------------

void StageFlowBase::IdlePlayer() {
    // A camera switch still waiting from the last throw would otherwise fire during the new turn
    // and take the view away from the player. It is cancelled before the game-over test so that it
    // cannot fire after a lost stage either.
    StopCoroutine(kBallCameraSequence);
    if (mIsGameOver) return;
    auto& w = world();
    // This is the GameManager's count of turns begun, separate from mShotCount, which counts
    // throws. CompleteFadeIn sets it to 0, so a turn begun before the fade ends is not included.
    if (auto* gm = GameManager::Instance(w)) gm->SetShotCount(gm->ShotCount() + 1);
    if (mStartPoint) SetPlayerParent(mStartPoint->parent());
    SwitchCamera(mPlayerCamera.get());
    if (mBall) mBall->Wait();
    if (mPlayer) {
        // Handed over again each turn, before StartIdle, so the player enters its idle state with
        // the current selecter.
        mPlayer->SetBallSelecter(mBallSelecter.get());
        mPlayer->StartIdle();
    }
    // Comes after the parent and the idle state are set, so the camera is brought up to date with
    // the player's new situation at once.
    if (mPlayerCamera) mPlayerCamera->UpdateImmediately();
    w.log().Info("StageFlowBase IdlePlayer");
    mIsUpdateTime = true;
}

void StageFlowBase::StartShotPlayer(engine::Vector3 power) {
    // The test comes before any change, so a refused throw costs nothing and closes no menu. The
    // Normal slot is exempt from the life test, and with no selecter the slot counts as Normal, so
    // the throw goes ahead.
    const BallParamType slot = GetCurrentBallType();
    if (slot != BallParamType::Normal && GetBallLife(slot) <= 0) return;  // worn out: the HUD offers repair
    if (auto* hud = Hud()) {
        hud->CloseMainGUI();
        hud->DispSubInfo();
    }
    if (mPlayer) mPlayer->StartShot(power);
    // Counted when the player begins the throw, not when ShotBall releases the ball.
    ++mShotCount;
    ++mShotFrameCount;
}

void StageFlowBase::ShotBall(engine::Vector3 force) {
    // Start of the measurement that ScoreResult finishes when the throw is scored.
    mShotReleaseTime = world().time().time;
    // Detached from its parent, so that the parent's later movement no longer carries the selecter
    // along.
    if (mBallSelecter) mBallSelecter->transform().SetParent(nullptr, true);
    if (mBall) mBall->Shot(force);
    if (mBallCamera) mBallCamera->SetMoveDirection(force);
    if (mBall) mBall->PlayImpactSE();
    // Stopping first means at most one delayed switch is pending, however quickly releases follow
    // each other.
    StopCoroutine(kBallCameraSequence);
    StartCoroutine(StartBallCamera(), kBallCameraSequence);
}

engine::Task StageFlowBase::StartBallCamera() {
    // The view stays on the player for 0.3 seconds after the release. Everything below is skipped
    // if IdlePlayer or ScoreResult stops the coroutine during that wait.
    co_await engine::Seconds{0.3f};
    SwitchCamera(mBallCamera.get());
    ResetPlayerCameraType();
    if (mPlayerCamera) mPlayerCamera->SetLock(false);
    if (mBallSelecter) mBallSelecter->SetBallCamera(mBallCamera.get());
    SetActiveBallSpinController(true);
    mCurrentCamera = mBallCamera;
    if (mPlayer) mPlayer->StartShotWait();
    if (auto* hud = Hud()) hud->ShowChaseBallGUI();
}

void StageFlowBase::ScoreResult() {
    // Several causes may report the end of one throw; while mIsResult is set, only the first
    // report is scored.
    if (mIsResult) return;
    if (mShotReleaseTime >= 0) {
        // A ball released at 12.0 and scored at 19.5 gives 7.5 seconds, kept only if it beats the
        // longest so far. The time then returns to -1, so a scoring without a new release measures
        // nothing.
        mLongestThrowSeconds = std::max(mLongestThrowSeconds, world().time().time - mShotReleaseTime);
        mShotReleaseTime = -1;
    }
    SetActiveBallSpinController(false);
    if (mBall) mBall->StopWaitShotEnd();
    // A throw that ends within the 0.3 seconds would otherwise still get the chase view and an
    // active spin pad after its scoring has begun.
    StopCoroutine(kBallCameraSequence);
    // Marked before the sequence starts: after time-over it runs to the end at once.
    mIsResult = true;
    StartCoroutine(ScoreSequence(), kScoreSequence);
    world().log().Info("ScoreResult End");
}

void StageFlowBase::CompleteFadeIn() {
    // Later calls are ignored, so the shot count is not reset again and a second time counter
    // cannot start.
    if (mIsCompleteFadeIn) return;
    mIsCompleteFadeIn = true;
    if (auto* gm = GameManager::Instance(world())) gm->SetShotCount(0);
    // Time runs only once the picture is visible, and only where the stage is limited by time.
    if (mData._LimitType == LimitType::Time) StartCoroutine(UpdateTime(), "UpdateTime");
}

void StageFlowBase::Restart() {
    auto* gm = GameManager::Instance(world());
    if (!gm || mStageLeft) return;  // one scene change, and one charge, per stage end
    auto* hud = Hud();
    // Money equal to the cost is enough: 100 against a cost of 100 leaves 0. When it falls short
    // only the menu opens; mStageLeft stays false, so the player can try again.
    if (gm->PlayerMoney() < gm->MissionCost()) {
        if (hud) hud->ShowReTryCoinShortMenu();
        return;
    }
    gm->AddPlayerMoney(-gm->MissionCost());
    gm->Save();
    gm->SetRetryCount(gm->RetryCount() + 1);
    mNextScene = gm->NextSceneName();
    // Picked up by UpdateNextScene in Update, which saves and loads the scene.
    mIsResultEnd = true;
    mStageLeft = true;
    if (hud) hud->VanishiPauseMenu();
}

// ---- player relays ----------------------------------------------------------------------------

void StageFlowBase::SetPlayerParent(engine::Transform* parent) {
    if (mPlayer) mPlayer->transform().SetParent(parent, true);
    if (mPlayerCamera) mPlayerCamera->transform().SetParent(parent, true);
}

// This and the getters below return a neutral value when the actor is not registered, so callers
// need no null test but cannot tell a missing actor from a real zero or identity.
engine::Quaternion StageFlowBase::PlayerRotation() const {
    return mPlayer ? mPlayer->transform().rotation() : engine::quat::Identity();
}

// ---- ball relays ------------------------------------------------------------------------------

void StageFlowBase::RotateBall(engine::Quaternion rotation) {
    if (mBall) mBall->transform().SetLocalRotation(rotation);
}
void StageFlowBase::AddBallFirstTorque(engine::Vector3 torque) {
    if (mBall) mBall->AddFirstTorque(torque);
}
void StageFlowBase::AddBallTorque(engine::Vector3 torque) {
    if (mBall) mBall->AddSpinControllerTorque(torque);
}
void StageFlowBase::BallInOB() {
    if (mBallCamera) mBallCamera->InOB();
}
void StageFlowBase::BallOutOB() {
    if (mBallCamera) mBallCamera->OutOB();
}
engine::Vector3 StageFlowBase::GetBallLocalPosition() const {
    return mBall ? mBall->transform().localPosition() : engine::vec::zero;
}
engine::Vector3 StageFlowBase::BallPosition() const {
    return mBall ? mBall->transform().position() : engine::vec::zero;
}
engine::Quaternion StageFlowBase::BallRotation() const {
    return mBall ? mBall->transform().rotation() : engine::quat::Identity();
}
// Soccer, and Light below, are ordinary values as well as fallbacks; a caller who must know
// whether a ball exists should test Ball().
game::BallType StageFlowBase::BallType() const {
    return mBall ? mBall->Type() : game::BallType::Soccer;
}
BallWeightType StageFlowBase::BallWeight() const {
    return mBall ? mBall->Weight() : BallWeightType::Light;
}

void StageFlowBase::SetActiveBallSpinController(bool active) {
    if (!mBallSpinController) return;
    mBallSpinController->gameObject().SetActive(active);
    // Switching off also stops the ball model, so it does not keep turning while the pad is
    // hidden.
    if (!active) mBallSpinController->StopBallModel();
}

// ---- ball-slot relays -------------------------------------------------------------------------

void StageFlowBase::ChangeBall(BallParamType slot) {
    if (mBallSelecter) mBallSelecter->ChangeBall(slot);
    // The HUD is told even without a selecter, so it shows the slot that was asked for.
    if (auto* hud = Hud()) hud->UpdateBallInfo(slot);
}

int StageFlowBase::RepairBall(BallParamType slot) {
    auto* gm = GameManager::Instance(world());
    if (!mBallSelecter || !gm) return 0;
    // The selecter gets the available money and returns the price to charge, which is deducted
    // here: a price of 30 takes 100 down to 70. A price of 0 leaves the money as it was and skips
    // the HUD refresh.
    const int cost = mBallSelecter->RepairBall(slot, gm->PlayerMoney());
    gm->AddPlayerMoney(-cost);
    gm->Save();
    if (cost > 0) {
        // Refreshes the slot in use, which need not be the slot just repaired.
        if (auto* hud = Hud()) hud->UpdateBallInfo(GetCurrentBallType());
    }
    return cost;
}

int StageFlowBase::GetRepairCost(BallParamType slot) const {
    return mBallSelecter ? mBallSelecter->GetRepairCost(slot) : 0;
}
int StageFlowBase::GetBallLife(BallParamType slot) const {
    return mBallSelecter ? mBallSelecter->GetLife(slot) : 0;
}
int StageFlowBase::GetBallMaxLife(BallParamType slot) const {
    return mBallSelecter ? mBallSelecter->GetMaxLife(slot) : 0;
}
float StageFlowBase::GetBallBlurSpinRateMin(BallParamType slot) const {
    return mBallSelecter ? mBallSelecter->GetBlurSpinRateMin(slot) : 0.0f;
}
float StageFlowBase::GetBallBlurSpinRate(BallParamType slot) const {
    return mBallSelecter ? mBallSelecter->GetBlurSpinRate(slot) : 0.0f;
}
BallParamType StageFlowBase::GetCurrentBallType() const {
    return mBallSelecter ? mBallSelecter->CurrentBallType() : BallParamType::Normal;
}
BallSelecterWeightType StageFlowBase::GetBallWeightType() const {
    return mBallSelecter ? mBallSelecter->Weight() : BallSelecterWeightType::Middle;
}

// ---- camera relays ----------------------------------------------------------------------------

void StageFlowBase::SwitchCamera(CameraPort* camera) {
    // Switches these four off before the chosen one goes on, so they are not active together.
    // Passing null leaves all four off and no current camera. The lookdown camera is not among
    // them; SetActiveLookdownCamera handles it.
    if (mPlayerCamera) mPlayerCamera->SetActive(false);
    if (mBallCamera) mBallCamera->SetActive(false);
    if (mGameEndCamera) mGameEndCamera->SetActive(false);
    if (mPinZoomCamera) mPinZoomCamera->SetActive(false);
    if (camera) camera->SetActive(true);
    mCurrentCamera = camera;
}

void StageFlowBase::ChangePlayerCameraType() {
    if (!mPlayerCamera) return;
    const int next = mPlayerCamera->CameraType() + 1;
    // Steps through the types and wraps round: with a maximum of 3 the order is 0, 1, 2, then 0
    // again.
    mPlayerCamera->SetCameraType(next >= mPlayerCamera->GetCangeCameraTypeMax() ? 0 : next);
    mPlayerCamera->UpdateImmediatelyAll();
}

void StageFlowBase::ResetPlayerCameraType() {
    if (mPlayerCamera) mPlayerCamera->SetCameraType(0);
}

engine::Vector3 StageFlowBase::GetPlayerCameraRotation() const {
    return mPlayerCamera ? mPlayerCamera->transform().eulerAngles() : engine::vec::zero;
}

void StageFlowBase::SetPlayerCameraState(PlayerCameraState state) {
    if (mPlayerCamera) mPlayerCamera->SetNowState(state);
}

void StageFlowBase::SetActiveLookdownCamera(bool active) {
    if (mLookdownCamera) mLookdownCamera->SetActive(active);
    if (mPlayerCamera) mPlayerCamera->SetActive(!active);
    mCurrentCamera = mLookdownCamera;
}

void StageFlowBase::ChangeLookdownCameraTarget() {
    if (mLookdownCamera) mLookdownCamera->ChangeTarget();
}

// A request to switch off counts only while the zoom is the current camera. One that came late,
// after IdlePlayer had gone back to the player camera, would otherwise turn the ball camera on
// beside it.
void StageFlowBase::SetActivePinZoomCamera(bool active) {
    // The spin pad stays on through the zoom: it steers for as long as the ball rolls, and the
    // end of the throw switches it off.
    if (!active && mCurrentCamera != mPinZoomCamera) return;
    if (mPinZoomCamera) mPinZoomCamera->SetActive(active);
    if (mBallCamera) mBallCamera->SetActive(!active);
    mCurrentCamera = mPinZoomCamera;
}

bool StageFlowBase::GetIsPlayerCameraActive() const {
    return mPlayerCamera && mPlayerCamera->gameObject().activeSelf();
}

// Shows the chase view at once, without the wait, the spin pad or the player's shot state that
// StartBallCamera brings. No throw supplies a force here, so the camera is given a fixed forward
// direction.
void StageFlowBase::TutorialStartBallCamera() {
    SwitchCamera(mBallCamera.get());
    ResetPlayerCameraType();
    if (mPlayerCamera) mPlayerCamera->SetLock(false);
    if (mBallCamera) mBallCamera->SetMoveDirection(engine::vec::forward);
    if (auto* hud = Hud()) hud->ShowChaseBallGUI();
}

// Returns to the player's view without beginning a turn: unlike IdlePlayer it counts nothing and
// leaves ball and player as they are.
void StageFlowBase::TutorialStartPlayerCamera() {
    SwitchCamera(mPlayerCamera.get());
    if (mPlayerCamera) mPlayerCamera->SetLock(false);
    ResetPlayerCameraType();
    if (auto* hud = Hud()) hud->ShowMainGUI();
}

// ---- points and map ---------------------------------------------------------------------------

engine::Vector3 StageFlowBase::StartPosition() const {
    return mStartPoint ? mStartPoint->position() : engine::vec::zero;
}
// The result holds Euler angles, not a unit vector; it must be turned into a rotation before it
// can serve as a heading.
engine::Vector3 StageFlowBase::StartDirection() const {
    return mStartPoint ? mStartPoint->eulerAngles() : engine::vec::zero;
}
engine::Vector3 StageFlowBase::GoalPosition() const {
    return mGoalPoint ? mGoalPoint->position() : engine::vec::zero;
}
int StageFlowBase::MapNo() const {
    return mMap ? mMap->MapNo() : 0;
}
// Without a map both curve times are 0, the same as a map that sets them to 0.
float StageFlowBase::MapBallAutoCurveStartTime() const {
    return mMap ? mMap->BallAutoCurveStartTime() : 0.0f;
}
float StageFlowBase::MapBallAutoCurveAddRandomTime() const {
    return mMap ? mMap->BallAutoCurveAddRandomTime() : 0.0f;
}

// The record can hold different leaderboard IDs per platform, so the running platform selects the
// one returned.
std::string StageFlowBase::LeaderboardID() const {
    return mData.LeaderboardIDFor(world().platform().kind);
}

}  // namespace game
