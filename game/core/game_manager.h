#pragma once
// GameManager: the one scene script that lives for the whole run. It keeps what crosses scenes
// (chosen class and stage, cost, the course the stage releases, pause and tutorial flags,
// counters), owns the save data and is the only door to it, changes scenes and pauses the game.
// A copy brought by a later scene destroys itself.
//
// Properties read as Name() and are set with SetName(); where the name is also a type
// (ClassType, PlayerData) the getter is GetName().
#include <array>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "game/core/game_types.h"
#include "game/core/singleton_behaviour.h"
#include "game/save/save_data.h"

namespace game {

class GameManager final : public SingletonBehaviour<GameManager> {
  public:
    static constexpr int MaxMoney = PlayerData::MaxMoney;

    // ---- state (initial values as a fresh run starts) ----
    std::unique_ptr<SaveData> saveData;  // created with the manager; see Data()
    std::string mNextSceneName;
    ClassType mClassType = ClassType::Num;
    int mStageNo = 0;
    int mPlayerNo = 0;  // Gender of the stage's character
    int mMissionCost = 10;
    ClassType mUnLockClass = ClassType::Flat;
    int mUnLockStageID = -1;  // -1: the chosen stage releases nothing
    std::string mUnLockSpriteNum;
    int mUnLockMissionCost = 0;
    LimitType mUnLockLimitType = LimitType::Frame;
    int mUnLockLimitNum = 0;
    ClearType mUnLockClearType = ClearType::Score;
    int mUnLockClearNum = 0;
    bool mIsUnLockContinuityStrike = false;
    bool mIsPause = false;
    bool mIsTutorial = false;
    int mRetryCount = 0;
    int mShotCount = 0;
    std::array<int, 3> mCourseNum{};

    // ---- lifecycle ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // ---- platform ----
    // The folder of the save files: the platform's per-user data folder followed by "/".
    static std::string GetDocumentPath(const engine::PlatformInfo& platform);
    // First touch on phones (zero when none), the mouse elsewhere; z = 0.
    static engine::Vector3 GetTouchPosition(engine::World& world);
    // Where this world's save files live.
    static SaveLocation SaveLocationFor(engine::World& world);

    // ---- saving ----
    SaveData& Data();
    // Writes every game file unless the tutorial runs; a failure is logged and returned. Where
    // the world has a SaveWriter the files are written on its thread and a failure is logged
    // within a frame; the queue is drained at the pause menu, when the scene changes and when the
    // app pauses, resumes or quits.
    SaveResult Save();
    void Load();
    void LoadPushData();
    SaveResult SavePushData();

    // ---- scenes ----
    void LoadNextScene(const std::string& sceneName);
    void LoadNextSceneFromTitle(const std::string& sceneName);
    void CompleteFadeOut();

    // ---- money, stages, missions ----
    void AddPlayerMoney(int money);
    bool IsUnlockStage(ClassType classType, int stageNo);
    void UnlockStage(ClassType classType, int stageNo);
    int GetClearRank(ClassType classType, int stageNo);
    void SetClearRank(ClassType classType, int stageNo, int clearRank);
    int GetClearCourseNum(ClassType classType);
    int GetPerfectCourseNum(ClassType classType);
    int GetMissionNo();  // logs the class name
    static int GetMissionNo(ClassType classType, int stageNo);

    // ---- properties ----
    const std::string& NextSceneName() const { return mNextSceneName; }
    void SetNextSceneName(std::string s) { mNextSceneName = std::move(s); }
    bool IsPause() const { return mIsPause; }
    void SetIsPause(bool pause);  // also sets the time scale (0 paused, 1 not)
    int PlayerMoney() { return Data().playerData.money; }
    BallInfo& NormalBallInfo() { return Data().normalBallInfo; }
    BallInfo& PowerBallInfo() { return Data().powerBallInfo; }
    BallInfo& AimBallInfo() { return Data().aimBallInfo; }
    BallParamType LastUseBall() { return Data().lastBallType; }
    void SetLastUseBall(BallParamType t) { Data().lastBallType = t; }
    ClassType GetClassType() const { return mClassType; }
    void SetClassType(ClassType c) { mClassType = c; }
    int StageNo() const { return mStageNo; }
    void SetStageNo(int n) { mStageNo = n; }
    int PlayerNo() const { return mPlayerNo; }
    void SetPlayerNo(int n) { mPlayerNo = n; }
    int MissionCost() const { return mMissionCost; }
    void SetMissionCost(int n) { mMissionCost = n; }
    ClassType UnLockClass() const { return mUnLockClass; }
    void SetUnLockClass(ClassType c) { mUnLockClass = c; }
    int UnLockStageID() const { return mUnLockStageID; }
    void SetUnLockStageID(int n) { mUnLockStageID = n; }
    const std::string& UnLockSpriteNum() const { return mUnLockSpriteNum; }
    void SetUnLockSpriteNum(std::string s) { mUnLockSpriteNum = std::move(s); }
    int UnLockMissionCost() const { return mUnLockMissionCost; }
    void SetUnLockMissionCost(int n) { mUnLockMissionCost = n; }
    LimitType UnLockLimitType() const { return mUnLockLimitType; }
    void SetUnLockLimitType(LimitType t) { mUnLockLimitType = t; }
    int UnLockLimitNum() const { return mUnLockLimitNum; }
    void SetUnLockLimitNum(int n) { mUnLockLimitNum = n; }
    ClearType UnLockClearType() const { return mUnLockClearType; }
    void SetUnLockClearType(ClearType t) { mUnLockClearType = t; }
    int UnLockClearNum() const { return mUnLockClearNum; }
    void SetUnLockClearNum(int n) { mUnLockClearNum = n; }
    bool IsUnLockContinuityStrike() const { return mIsUnLockContinuityStrike; }
    void SetIsUnLockContinuityStrike(bool b) { mIsUnLockContinuityStrike = b; }
    int FlatCourseNum() const { return mCourseNum[0]; }
    void SetFlatCourseNum(int n) { mCourseNum[0] = n; }
    int UpDownCourseNum() const { return mCourseNum[1]; }
    void SetUpDownCourseNum(int n) { mCourseNum[1] = n; }
    int SpecialCourseNum() const { return mCourseNum[2]; }
    void SetSpecialCourseNum(int n) { mCourseNum[2] = n; }
    int RetryCount() const { return mRetryCount; }
    void SetRetryCount(int n) { mRetryCount = n; }
    int ShotCount() const { return mShotCount; }
    void SetShotCount(int n) { mShotCount = n; }
    bool IsTutorial() const { return mIsTutorial; }
    void SetIsTutorial(bool b) { mIsTutorial = b; }
    bool IsTutorialPlayed() { return Data().playerData.isTutorialPlayed; }
    void SetIsTutorialPlayed(bool b) { Data().playerData.isTutorialPlayed = b; }
    bool IsFirstStart() { return Data().playerData.isFirstStart; }
    void SetIsFirstStart(bool b) { Data().playerData.isFirstStart = b; }
    bool IsBallSelectUsed() { return Data().playerData.isBallSelectUsed; }
    void SetIsBallSelectUsed(bool b) { Data().playerData.isBallSelectUsed = b; }
    bool IsLookdownCameraUsed() { return Data().playerData.isLookdownCameraUsed; }
    void SetIsLookdownCameraUsed(bool b) { Data().playerData.isLookdownCameraUsed = b; }
    // Stored as an integer 0-100; setting truncates value x 100 toward zero.
    float BGMVolume() { return VolumeFraction(Data().systemData.bgmVolume); }
    void SetBGMVolume(float v) { Data().systemData.bgmVolume = StoredVolume(v); }
    float SEVolume() { return VolumeFraction(Data().systemData.seVolume); }
    void SetSEVolume(float v) { Data().systemData.seVolume = StoredVolume(v); }
    // Stored volume (0-100) as a fraction, and a fraction stored by truncation; a fraction that
    // was read from a stored value stores that value again (53 -> 0.53f -> 53, not 52).
    static float VolumeFraction(int32_t stored) { return float(stored) / 100.0f; }
    static int32_t StoredVolume(float fraction);
    PlayerData& GetPlayerData() { return Data().playerData; }
    int ClickCount() { return Data().oneClickData.clickCount; }
    void SetClickCount(int n) { Data().oneClickData.clickCount = n; }
    int UnlockFlat() { return Data().pushData.unlockFlat; }
    void SetUnlockFlat(int n) { Data().pushData.unlockFlat = n; }
    int UnlockUpDown() { return Data().pushData.unlockUpDown; }
    void SetUnlockUpDown(int n) { Data().pushData.unlockUpDown = n; }
    int UnlockSpecial() { return Data().pushData.unlockSpecial; }
    void SetUnlockSpecial(int n) { Data().pushData.unlockSpecial = n; }

    // True for the registered manager; false for a later copy on its way out.
    bool IsClaimed() const { return mClaimed; }

    static void Reflect(engine::TypeInfo<GameManager>& t);

  private:
    StageClearInfo* StageInfo(ClassType classType, int stageNo, const char* operation);
    bool mClaimed = false;
};

}  // namespace game
