/*
 * Carries one stage from the arrival of its actors to the change of scene. Whichever of player and
 * ball registers second starts the first turn through IdlePlayer; a throw then passes through
 * StartShotPlayer, ShotBall and ScoreResult, which launches the scoring sequence. Flags shared by
 * these steps guard the order: mIsResult blocks a second scoring of a throw, mIsGameOver blocks a
 * new turn, and mIsResultEnd asks Update to load mNextScene. Actors may be absent at any moment,
 * so the relays test their reference and fall back to a neutral value.
 */
#pragma once
// StageFlowBase: the stage controller, one per stage scene. It loads the stage record, creates the
// player character and the shadows, is the hub through which actors, cameras, HUD and menus reach
// each other, runs the turn cycle, scores every throw and ends the stage.
//
// The class is split by concern: stage_flow_base.cpp (lifecycle, registration, relays, turn cycle),
// stage_flow_scoring.cpp (pins, scoring sequence, limit evaluations, frame scores) and
// stage_flow_end.cpp (time counting, clear, failure, leaving).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/singleton_behaviour.h"
#include "game/core/stage_excel_data.h"
#include "game/stage/frame_score_table.h"
#include "game/stage/stage_actor_ports.h"
#include "game/stage/stage_types.h"

namespace game {

// Declarations are enough here, since the header uses these types only as pointers, references,
// template arguments or the return type of a declared function. The source files that use their
// members must include the full definitions.
class BaseEventData;
class EventDataComponent;
class InGameGUIManager;
struct ResultInfo;  // what the result screen is opened with (game/hud/result_gui_manager.h)

// The actors are referenced through engine::Ref and register themselves; the controller creates
// only the player character and the two shadows. Methods are called from outside through the
// singleton, by reflected name, or as an event handler.
class StageFlowBase : public SingletonBehaviour<StageFlowBase> {
  public:
    static constexpr const char* SceneName = "Stage";
    // Taken from the score table, so the clamp on mFrameLimit and the size of the table cannot
    // drift apart.
    static constexpr int MaxFrame = FrameScoreTable::MaxFrame;
    static constexpr int FrameShotNum2 = 2;
    static constexpr int FrameShotNum3 = FrameScoreTable::FrameShotNum3;

    // Designer fields.
    engine::Ref<EventDataComponent> _EventMoveIsLandStart;
    // Start picks one of the two player templates by the GameManager's player number, 1 for
    // player_girl and 0 for player_boy. Any template may be left empty; the object is then not
    // created.
    std::shared_ptr<engine::Template> player_girl;
    std::shared_ptr<engine::Template> player_boy;
    std::shared_ptr<engine::Template> ball_shadow;
    std::shared_ptr<engine::Template> player_shadow;
    float playerMoveLimit = 1.0f;

    static void Reflect(engine::TypeInfo<StageFlowBase>& t);

    void Awake() override;
    void Start() override;
    void Update() override;
    // Publishes the summary in the late step, so it includes what changed during this frame's
    // Update.
    void LateUpdate() override;
    void OnDestroy() override;

    // ---- registration ----
    bool RegisterPlayer(PlayerPort* player);
    // Starts a turn if a player is present, while ChangeRegisterBall only exchanges the ball. For
    // all the registrations that return bool, false means the call was ignored.
    bool RegisterBall(BallPort* ball);
    bool ChangeRegisterBall(BallPort* ball);
    bool RegisterBallSelecter(BallSelecterPort* holder);
    void RegisterBallSpinController(BallSpinControllerPort* control);
    void RegisterPlayerCamera(PlayerCameraPort* camera);
    void RegisterBallCamera(BallCameraPort* camera);
    void RegisterGameEndCamera(GameEndCameraPort* camera);
    void RegisterPinZoomCamera(CameraPort* camera);
    void RegisterLookdownCamera(LookdownCameraPort* camera);
    void RegisterMap(MapPort* map);
    void RegisterStartPoint(engine::Transform* point);
    void RegisterGoalPoint(engine::Transform* point);
    void SetBallShadowParent(BallPort* ball);
    void SetPlayerShadowParent(PlayerPort* player);

    // ---- turn cycle ----
    virtual void IdlePlayer();
    // The three steps of a throw, in this order: the player's motion begins and the throw is
    // counted, the ball is released, the result is scored. StartShotPlayer may refuse a worn ball
    // without telling the caller, since it returns nothing.
    void StartShotPlayer(engine::Vector3 power);
    void ShotBall(engine::Vector3 force);
    void ScoreResult();
    // Called by the fader through its reflected name; only the first call has an effect.
    void CompleteFadeIn();
    void Restart();

    // ---- player relays ----
    void SetPlayerParent(engine::Transform* parent);
    // Null until the player has registered. The same holds for the other accessors that return a
    // pointer, so test the result, and do not delete it.
    PlayerPort* Player() const { return mPlayer.get(); }
    engine::Quaternion PlayerRotation() const;
    PlayerCameraPort* PlayerCamera() const { return mPlayerCamera.get(); }
    float PlayerMoveLimit() const { return playerMoveLimit; }

    // ---- ball relays ----
    BallPort* Ball() const { return mBall.get(); }
    void RotateBall(engine::Quaternion rotation);
    void AddBallFirstTorque(engine::Vector3 torque);
    void AddBallTorque(engine::Vector3 torque);
    void BallInOB();
    void BallOutOB();
    engine::Vector3 GetBallLocalPosition() const;
    engine::Vector3 BallPosition() const;
    engine::Quaternion BallRotation() const;
    game::BallType BallType() const;
    BallWeightType BallWeight() const;
    void SetActiveBallSpinController(bool active);

    // ---- ball-slot relays ----
    void ChangeBall(BallParamType slot);
    // Returns the money charged, 0 when there is no selecter or no GameManager.
    int RepairBall(BallParamType slot);
    int GetRepairCost(BallParamType slot) const;
    int GetBallLife(BallParamType slot) const;
    int GetBallMaxLife(BallParamType slot) const;
    float GetBallBlurSpinRateMin(BallParamType slot) const;
    float GetBallBlurSpinRate(BallParamType slot) const;
    BallParamType GetCurrentBallType() const;
    BallSelecterWeightType GetBallWeightType() const;

    // ---- camera relays ----
    void SwitchCamera(CameraPort* camera);
    void ChangePlayerCameraType();
    void ResetPlayerCameraType();
    engine::Vector3 GetPlayerCameraRotation() const;
    void SetPlayerCameraState(PlayerCameraState state);
    void SetActiveLookdownCamera(bool active);
    void ChangeLookdownCameraTarget();
    void SetActivePinZoomCamera(bool active);
    CameraPort* CurrentCamera() const { return mCurrentCamera.get(); }
    bool GetIsPlayerCameraActive() const;
    void TutorialStartBallCamera();
    void TutorialStartPlayerCamera();

    // ---- points and map ----
    engine::Vector3 StartPosition() const;
    engine::Vector3 StartDirection() const;
    engine::Vector3 GoalPosition() const;
    int MapNo() const;
    float MapBallAutoCurveStartTime() const;
    float MapBallAutoCurveAddRandomTime() const;

    // ---- pins and events (stage_flow_scoring.cpp) ----
    int PinCount() const { return mPinCount; }
    void SetPinCount(int n) { mPinCount = n; }
    void ResetPins();
    void ArrangementPins();
    // Deliberately empty but not removable: Reflect registers it by address and name, so bindings
    // to that name resolve.
    void RecievePinEntry() {}
    void RecievePinReset();
    // Bound to the pin-down event in Start and unbound in OnDestroy; its signature has to suit
    // EventHandler::Bind.
    bool RecievePinDown(BaseEventData& eventData);
    bool IsGameClearResult() const;
    int NowClearScore() const;
    int NowLimit() const;

    // ---- stage values ----
    game::LimitType GetLimitType() const { return mData._LimitType; }
    game::ClearType GetClearType() const { return mData._ClearType; }
    // Returns the clamped count, which may differ from Data()._FrameLimit. Loops over frames
    // should use this one, because it stays inside the score table.
    int GetFrameLimit() const { return mFrameLimit; }
    int ClearScore() const { return mData._ClearScore; }
    bool IsContinuityStrike() const { return mData._IsContinuityStrike; }
    bool IsScoreMission() const { return mData._IsScoreMission; }
    int GoldPinRandom() const { return mData._GoldPinRandom; }
    // Refers into mData, so the reference is good only as long as the controller lives. The same
    // goes for Data().
    const ClearReward& Reward() const { return mData._ClearReward; }
    std::string LeaderboardID() const;
    int GetMaxFrame() const { return MaxFrame; }
    const StageExcelData& Data() const { return mData; }

    // Throws begun on this stage. The GameManager keeps a shot count of its own, raised when a
    // turn begins, and the two can differ.
    int ShotCount() const { return mShotCount; }
    int FrameCount() const { return mFrameCount; }
    int ShotFrameCount() const { return mShotFrameCount; }
    int Score() const { return mScore; }
    void SetScore(int s) { mScore = s; }
    int Coin() const { return mCoin; }
    int StrikeCount() const { return mStrikeCount; }
    int ContinuityStrikeCount() const { return mContinuityStrikeCount; }
    int SpareCount() const { return mSpareCount; }
    float ElapsedTime() const { return mElapsedTime; }
    int PinOneShotCount() const { return mPinOneShotCount; }
    int PinOneShotCountMax() const { return mPinOneShotCountMax; }
    void SetPinOneShotCountMax(int n) { mPinOneShotCountMax = n; }
    int PinDownTotalCount() const { return mPinDownTotalCount; }
    int GoldPinDownTotalCount() const { return mGoldPinDownTotalCount; }
    // Pins found lying, though never reported down, when a throw was scored (counted down then), and
    // those still lying when the pins were set up again (left uncounted: should stay 0).
    int LyingPinsAtScoring() const { return mLyingPinsAtScoring; }
    int LyingPinsUncounted() const { return mLyingPinsUncounted; }
    // Game seconds from the release to the scoring, longest over the stage.
    double LongestThrowSeconds() const { return mLongestThrowSeconds; }
    int FrameScore(int frame) const { return mFrameTable.FrameScore(frame); }
    bool IsResult() const { return mIsResult; }
    bool IsUpdateTime() const { return mIsUpdateTime; }
    // Switching off lasts until the next turn at most, because the base IdlePlayer switches it on
    // again unless the game is over.
    void SetIsUpdateTime(bool on) { mIsUpdateTime = on; }
    PinResetType GetPinResetType() const { return mPinResetType; }

    // ---- stage end (stage_flow_end.cpp) ----
    void StageClear();
    void MissionFaild();
    void GameOver();
    void GotoTitle();
    int GetResultStar() const { return mResultStar; }
    bool IsGameClear() const { return mIsGameClear; }
    // The two setters change the flag and nothing else: they run no ending and open no result.
    // Setting game over does stop IdlePlayer from beginning further turns.
    void SetIsGameClear(bool on) { mIsGameClear = on; }
    bool IsGameOver() const { return mIsGameOver; }
    void SetIsGameOver(bool on) { mIsGameOver = on; }
    bool IsTimeOver() const { return mIsTimeOver; }

  private:
    // Lifecycle helpers.
    void LoadStageRecord();
    void UpdateNextScene();
    // Runs as a coroutine on this object and suspends between steps, so members may have changed
    // when it resumes. It tests its references after the wait for that reason.
    engine::Task StartBallCamera();
    InGameGUIManager* Hud() const;
    PinManagerPort* Pins() const;
    void PostIslandStart();
    void PublishSummary();

    // Scoring (stage_flow_scoring.cpp).
    engine::Task ScoreSequence();
    void UpdateResultLimitFrame();
    void UpdateResultLimitTime();
    void UpdateResultLimitStroke();
    AnimatorResultParam EvaluateTimeOrStrokeThrow();
    void CalcResultLimitFrameScore();
    void CountLyingPins();
    void NoteLyingPinsLeft();

    // Stage end (stage_flow_end.cpp).
    engine::Task UpdateTime();
    engine::Task GameClearSequence();
    engine::Task GameOverSequence();
    ResultStar RankResult() const;
    ResultInfo MakeResultInfo() const;
    void OpenResult();

    // Filled once in Awake; the defaults remain if the scene has no record.
    StageExcelData mData;
    int mFrameLimit = 1;  // the record's frame limit, kept inside the tables' bounds
    engine::Ref<PlayerPort> mPlayer;
    engine::Ref<BallPort> mBall;
    engine::Ref<BallSelecterPort> mBallSelecter;
    engine::Ref<BallSpinControllerPort> mBallSpinController;
    engine::Ref<engine::GameObject> mBallShadow;
    engine::Ref<engine::GameObject> mPlayerShadow;
    engine::Ref<PlayerCameraPort> mPlayerCamera;
    engine::Ref<BallCameraPort> mBallCamera;
    engine::Ref<GameEndCameraPort> mGameEndCamera;
    engine::Ref<LookdownCameraPort> mLookdownCamera;
    engine::Ref<CameraPort> mPinZoomCamera;
    engine::Ref<MapPort> mMap;
    engine::Ref<engine::Transform> mStartPoint;
    engine::Ref<engine::Transform> mGoalPoint;
    // The camera last chosen, held by its base type. SetActivePinZoomCamera compares against it to
    // decide whether a request to switch off still applies.
    engine::Ref<CameraPort> mCurrentCamera;
    float mElapsedTime = 0;
    bool mIsUpdateTime = false;
    // Both shot counters rise together in StartShotPlayer; this one is the figure published for
    // the stage.
    int mShotCount = 0;
    int mShotFrameCount = 0;
    int mFrameCount = 0;
    int mPinCount = 0;
    int mPinOneShotCount = 0;
    int mPinOneShotCountMax = 0;
    int mPinDownTotalCount = 0;
    int mGoldPinDownTotalCount = 0;
    int mLyingPinsAtScoring = 0;
    int mLyingPinsUncounted = 0;
    bool mIsCountingLyingPins = false;
    double mShotReleaseTime = -1;  // game time of the release of the throw in flight, -1 for none
    double mLongestThrowSeconds = 0;
    int mStrikeCount = 0;
    int mContinuityStrikeCount = 0;
    int mSpareCount = 0;
    int mScore = 0;
    int mCoin = 0;
    int mResultStar = int(ResultStar::None);
    bool mIsGameClear = false;
    bool mIsGameOver = false;
    bool mIsTimeOver = false;
    // Set by ScoreResult before the scoring sequence starts; while it is true further calls to
    // ScoreResult return at once.
    bool mIsResult = false;
    PinResetType mPinResetType = PinResetType::Reset;
    bool mIsCompleteFadeIn = false;
    FrameScoreTable mFrameTable;  // mFrameScore, mFrameDownPins, mIsFrameAllDownPins
    // Compared with mFigures each frame and swapped with it after a change, so both buffers keep
    // their memory.
    std::vector<double> mPublishedFigures;  // what the run summary holds now
    std::vector<double> mFigures;           // this frame's, to compare
    // Has meaning only while mIsResultEnd is true; set the name first, then the flag.
    std::string mNextScene;
    bool mIsResultEnd = false;
    // Stays set after the choice, unlike mIsResultEnd, which is lowered when the request is
    // handled. A second press therefore cannot charge the retry cost again.
    bool mStageLeft = false;  // Restart or GotoTitle chose where the stage goes next
    // Records that Start really subscribed, so OnDestroy does not try to remove a handler that was
    // never added.
    bool mPinDownSubscribed = false;
};

}  // namespace game
