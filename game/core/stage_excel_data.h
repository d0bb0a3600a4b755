#pragma once
// StageExcelData: the record that defines one stage (mission), a JSON data asset
// "Stage/StageInfo<id>" in the record's field names. A stage scene finds its record from its own
// scene name ("Stage205" -> "Stage/StageInfo205"); "Stage/StageInfo100" stands in for a missing one.
#include <array>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "game/core/base_excel_data.h"
#include "game/core/game_types.h"

namespace game {

class GameManager;

// Bonus coins per star rank, indexed by ResultStar (index 3, None, is kept but pays nothing).
struct ClearReward {
    std::array<int, 4> bonusCoin{};

    int GetBonusCoin(int star) const { return (star >= 0 && star <= 3) ? bonusCoin[size_t(star)] : 0; }
    void SetBonusCoin(int star, int coin) {
        if (star >= 0 && star <= 3) bonusCoin[size_t(star)] = coin;
    }
    static void Reflect(engine::RecordInfo<ClearReward>& r) { r.Field("bonusCoin", &ClearReward::bonusCoin); }
};

class StageExcelData : public BaseExcelData {
  public:
    static constexpr const char* AssetPrefix = "Stage/StageInfo";
    static constexpr const char* FallbackAsset = "Stage/StageInfo100";
    static constexpr int MaxFrame = 10;  // the stage controller's frame tables

    LimitType _LimitType = LimitType::Frame;
    int _FrameLimit = 0;
    float _TimeLimit = 0;
    int _StrokeLimit = 0;
    std::array<int, 4> _ResultFrameLimit{};   // lowest score per star rank
    std::array<float, 4> _ResultTimeLimit{};  // most seconds per star rank
    std::array<int, 4> _ResultStrokeLimit{};  // most throws per star rank
    bool _IsScoreMission = false;
    bool _IsNotPinReset = false;
    int _GoldPinRandom = 0;
    ClearType _ClearType = ClearType::Score;
    int _ClearScore = 0;
    ClearReward _ClearReward;
    std::string _LeaderBoardID;
    std::string _LeaderBoardID_Android;
    bool _IsContinuityStrike = false;

    // Properties.
    LimitType GetLimitType() const { return _LimitType; }
    void SetLimitType(LimitType v) { _LimitType = v; }
    int FrameLimit() const { return _FrameLimit; }
    void SetFrameLimit(int v) { _FrameLimit = v; }
    float TimeLimit() const { return _TimeLimit; }
    void SetTimeLimit(float v) { _TimeLimit = v; }
    int StrokeLimit() const { return _StrokeLimit; }
    void SetStrokeLimit(int v) { _StrokeLimit = v; }
    bool IsScoreMission() const { return _IsScoreMission; }
    void SetIsScoreMission(bool v) { _IsScoreMission = v; }
    bool IsNotPinReset() const { return _IsNotPinReset; }
    void SetIsNotPinReset(bool v) { _IsNotPinReset = v; }
    int GoldPinRandom() const { return _GoldPinRandom; }
    void SetGoldPinRandom(int v) { _GoldPinRandom = v; }
    ClearType GetClearType() const { return _ClearType; }
    void SetClearType(ClearType v) { _ClearType = v; }
    int ClearScore() const { return _ClearScore; }
    void SetClearScore(int v) { _ClearScore = v; }
    ClearReward& GetClearReward() { return _ClearReward; }
    const std::string& LeaderBoardID() const { return _LeaderBoardID; }
    const std::string& LeaderBoardID_Android() const { return _LeaderBoardID_Android; }
    bool IsContinuityStrike() const { return _IsContinuityStrike; }
    void SetIsContinuityStrike(bool v) { _IsContinuityStrike = v; }

    // Star tables; a star above 3 reads 0 and is ignored when set.
    int GetResultFrameLimit(int star) const { return InTable(star) ? _ResultFrameLimit[size_t(star)] : 0; }
    void SetResultFrameLimit(int star, int limit) {
        if (InTable(star)) _ResultFrameLimit[size_t(star)] = limit;
    }
    float GetResultTimeLimit(int star) const { return InTable(star) ? _ResultTimeLimit[size_t(star)] : 0.0f; }
    void SetResultTimeLimit(int star, float limit) {
        if (InTable(star)) _ResultTimeLimit[size_t(star)] = limit;
    }
    int GetResultStrokeLimit(int star) const { return InTable(star) ? _ResultStrokeLimit[size_t(star)] : 0; }
    void SetResultStrokeLimit(int star, int limit) {
        if (InTable(star)) _ResultStrokeLimit[size_t(star)] = limit;
    }

    // The leaderboard of this platform.
    const std::string& LeaderboardIDFor(engine::PlatformKind kind) const {
        return kind == engine::PlatformKind::Android ? _LeaderBoardID_Android : _LeaderBoardID;
    }

    // The three characters after the first "Stage" of a scene name ("" when there are none).
    static std::string StageIdOf(const std::string& sceneName);
    // A record from a data asset; null when missing or not a JSON object. Field errors are logged
    // naming the file and the field; those fields keep their defaults.
    static std::shared_ptr<StageExcelData> LoadAsset(engine::World& world, const std::string& path);
    // What a stage scene does first: find and load its record (or the fallback), set the game
    // manager's NextSceneName and, with no class chosen, its class from the stage id; logs the
    // mission number. Never null unless the fallback is missing too.
    static std::shared_ptr<StageExcelData> LoadForScene(engine::World& world, const std::string& sceneName,
                                                        GameManager* gameManager);

    // The star table of the record's limit out of order (three stars below two): logged naming
    // the file and the field, and sorted.
    static void CheckStarOrder(StageExcelData& rec, const std::string& file, engine::Log& log);

    static void Reflect(engine::RecordInfo<StageExcelData>& r);

  private:
    static bool InTable(int star) { return star >= 0 && star <= 3; }
};

}  // namespace game
