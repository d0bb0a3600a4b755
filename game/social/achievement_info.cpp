/*
 * Ties the field names used in the achievement data to the members of the record and its table, so
 * the strings must match the data even if a member is renamed.
 */
#include "game/social/achievement_info.h"

namespace game {

void AchievementInfo::Reflect(engine::RecordInfo<AchievementInfo>& r) {
    r.Field("name", &AchievementInfo::name);
    r.Field("id", &AchievementInfo::id);
    r.Field("id_Android", &AchievementInfo::id_Android);
    r.Field("num", &AchievementInfo::num);
    r.Field("isIncrementalAchievement", &AchievementInfo::isIncrementalAchievement);
    r.Field("achievementType", &AchievementInfo::achievementType);
}

void AchievementExcelData::Reflect(engine::RecordInfo<AchievementExcelData>& r) {
    r.Field("_Achievements", &AchievementExcelData::_Achievements);
}

}  // namespace game
