#include "game/save/save_records.h"

#include <string>

namespace game {

void SystemData::Save(BinaryWriter& w) const {
    w.Int(bgmVolume);
    w.Int(seVolume);
    w.Byte(flag);
}

void SystemData::Load(BinaryReader& r) {
    r.Int("bgmVolume", bgmVolume);
    r.Int("seVolume", seVolume);
    r.Byte("flag", flag);
}

int PlayerData::GetStarCount(ClassType c) const {
    return IsPlayableClass(c) ? starCount[size_t(c)] : 0;
}

void PlayerData::SetStarCount(ClassType c, int count) {
    if (IsPlayableClass(c)) starCount[size_t(c)] = count;
}

void PlayerData::Save(BinaryWriter& w) const {
    w.Int(money);
    w.Bool(isTutorialPlayed);
    w.Bool(isLookdownCameraUsed);
    w.Bool(isBallSelectUsed);
    for (int32_t v : {playCount, holeInOneCount, repairCount, powerBallUseCount, aimBallUseCount, spinCount,
                      objectDestroyCount, coinGetCount})
        w.Int(v);
    for (int32_t v : starCount) w.Int(v);
    for (int32_t v : {strikeCount, spareCount, totalPinCount, totalGoldPinCount}) w.Int(v);
}

void PlayerData::Load(double, BinaryReader& r) {
    r.Int("money", money);
    r.Bool("isTutorialPlayed", isTutorialPlayed);
    r.Bool("isLookdownCameraUsed", isLookdownCameraUsed);
    r.Bool("isBallSelectUsed", isBallSelectUsed);
    r.Int("playCount", playCount);
    r.Int("holeInOneCount", holeInOneCount);
    r.Int("repairCount", repairCount);
    r.Int("powerBallUseCount", powerBallUseCount);
    r.Int("aimBallUseCount", aimBallUseCount);
    r.Int("spinCount", spinCount);
    r.Int("objectDestroyCount", objectDestroyCount);
    r.Int("coinGetCount", coinGetCount);
    r.Int("starCount[0]", starCount[0]);
    r.Int("starCount[1]", starCount[1]);
    r.Int("starCount[2]", starCount[2]);
    r.Int("strikeCount", strikeCount);
    r.Int("spareCount", spareCount);
    r.Int("totalPinCount", totalPinCount);
    r.Int("totalGoldPinCount", totalGoldPinCount);
}

void StageClearInfo::Save(BinaryWriter& w) const {
    w.Bool(isUnlock);
    w.Int(clearRank);
}

void StageClearInfo::Load(BinaryReader& r) {
    r.Bool("isUnlock", isUnlock);
    r.Int("clearRank", clearRank);
}

void BallInfo::Save(BinaryWriter& w) const {
    w.Int(life);
}
void BallInfo::Load(BinaryReader& r) {
    r.Int("life", life);
}

void OneClickInfo::Save(BinaryWriter& w) const {
    w.Int(clickCount);
}
void OneClickInfo::Load(BinaryReader& r) {
    r.Int("clickCount", clickCount);
}

bool AchievementUnlockInfo::IsUnlockAchievement(int index) const {
    return index >= 0 && index < Count && isUnlockAchievement[size_t(index)];
}

void AchievementUnlockInfo::SetUnlockAchievement(int index, bool isUnlock) {
    if (index >= 0 && index < Count) isUnlockAchievement[size_t(index)] = isUnlock;
}

void AchievementUnlockInfo::Save(BinaryWriter& w) const {
    for (bool b : isUnlockAchievement) w.Bool(b);
}

void AchievementUnlockInfo::Load(BinaryReader& r) {
    for (size_t i = 0; i < isUnlockAchievement.size(); ++i)
        r.Bool("isUnlockAchievement[" + std::to_string(i) + "]", isUnlockAchievement[i]);
}

void PushInfo::Save(BinaryWriter& w) const {
    w.Byte(uint8_t(unlockFlat & 0xff));
    w.Byte(uint8_t(unlockUpDown & 0xff));
    w.Byte(uint8_t(unlockSpecial & 0xff));
}

void PushInfo::Load(BinaryReader& r) {
    uint8_t b;
    if (r.Byte("unlockFlat", b)) unlockFlat = b;
    if (r.Byte("unlockUpDown", b)) unlockUpDown = b;
    if (r.Byte("unlockSpecial", b)) unlockSpecial = b;
}

}  // namespace game
