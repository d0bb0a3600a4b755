#pragma once
// The achievement table: the game's own achievement names mapped to the service's identifiers
// (one for iOS, one for Android), with the target amount and the play statistic each is about.
// Loaded from the data asset "AchievementInfo".
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/platform/platform_info.h"
#include "game/core/base_excel_data.h"

namespace game {

class AchievementInfo : public BaseExcelData {
  public:
    enum class Type {
        PlayCount = 0,
        StrikeCount = 1,
        SpareCount = 2,
        FlatClear = 3,
        UpDownClear = 4,
        SpecialClear = 5,
        PinDown = 6,
        PinDownTotal = 7,
        HighScore = 8,
        GoldPinDown = 9,
        Num = 10
    };

    std::string name;
    std::string id;          // iOS, and every platform but Android
    std::string id_Android;
    float num = 0;
    bool isIncrementalAchievement = false;
    Type achievementType = Type::Num;

    const std::string& Name() const { return name; }
    const std::string& ID(engine::PlatformKind platform) const {
        return platform == engine::PlatformKind::Android ? id_Android : id;
    }
    float Num() const { return num; }
    bool IsIncrementalAchievement() const { return isIncrementalAchievement; }
    Type AchievementType() const { return achievementType; }

    static void Reflect(engine::RecordInfo<AchievementInfo>& r);
};

class AchievementExcelData : public BaseExcelData {
  public:
    static constexpr const char* AssetPath = "AchievementInfo";

    std::vector<AchievementInfo> _Achievements;

    const std::vector<AchievementInfo>& Achievements() const { return _Achievements; }
    void createAchievementInfos(int size) { _Achievements.assign(size_t(size < 0 ? 0 : size), AchievementInfo{}); }
    void setAchievementInfos(int index, const AchievementInfo& info) {
        if (index >= 0 && size_t(index) < _Achievements.size()) _Achievements[size_t(index)] = info;
    }

    static void Reflect(engine::RecordInfo<AchievementExcelData>& r);
};

}  // namespace game

ENGINE_ENUM_NAMES(game::AchievementInfo::Type, "PlayCount", "StrikeCount", "SpareCount", "FlatClear", "UpDownClear",
                  "SpecialClear", "PinDown", "PinDownTotal", "HighScore", "GoldPinDown", "Num");
