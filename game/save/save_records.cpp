/*
 * Writes and reads the save records field by field, and limits what was read. The order and type
 * of the calls are the file layout, so Save and Load of a record must change together.
 * BringIntoRange is a separate step for after Load, since Load stores the values as they come; it
 * reports each change to RangeFixes. The achievement flags and the push values have no such step.
 */
#include "game/save/save_records.h"

#include <limits>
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

void SystemData::BringIntoRange(RangeFixes& fixes) {
    // Beyond the slider's range the sound manager would play louder than full.
    fixes.Clamp("bgmVolume", bgmVolume, 0, 100);
    fixes.Clamp("seVolume", seVolume, 0, 100);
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
    // Load reads these eight counters in the same order, then the three star counts, then the four
    // strike, spare and pin counts; moving a name here shifts values into other fields.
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

void PlayerData::BringIntoRange(RangeFixes& fixes) {
    // As the upper bound this lets every positive count through, so only negative counters change:
    // -1 becomes 0.
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    fixes.Clamp("money", money, 0, MaxMoney);
    fixes.Clamp("coinGetCount", coinGetCount, 0, MaxMoney);
    struct Counter {
        const char* name;
        // A reference, so the loop below can copy each Counter by value and Clamp still changes
        // the record's own field.
        int32_t& v;
    };
    // coinGetCount is left out because it was limited to MaxMoney above.
    for (Counter c : {Counter{"playCount", playCount}, Counter{"holeInOneCount", holeInOneCount},
                      Counter{"repairCount", repairCount}, Counter{"powerBallUseCount", powerBallUseCount},
                      Counter{"aimBallUseCount", aimBallUseCount}, Counter{"spinCount", spinCount},
                      Counter{"objectDestroyCount", objectDestroyCount}, Counter{"starCount[0]", starCount[0]},
                      Counter{"starCount[1]", starCount[1]}, Counter{"starCount[2]", starCount[2]},
                      Counter{"strikeCount", strikeCount}, Counter{"spareCount", spareCount},
                      Counter{"totalPinCount", totalPinCount}, Counter{"totalGoldPinCount", totalGoldPinCount}})
        fixes.Clamp(c.name, c.v, 0, kMax);
}

void StageClearInfo::Save(BinaryWriter& w) const {
    w.Bool(isUnlock);
    w.Int(clearRank);
}

void StageClearInfo::Load(BinaryReader& r) {
    r.Bool("isUnlock", isUnlock);
    r.Int("clearRank", clearRank);
}

void StageClearInfo::BringIntoRange(RangeFixes& fixes) {
    // The lower bound is -1, not 0, so that a stage never cleared keeps its mark; 7 becomes 3 and
    // -5 becomes -1.
    fixes.Clamp("clearRank", clearRank, -1, 3);
}

void BallInfo::Save(BinaryWriter& w) const {
    w.Int(life);
}
void BallInfo::Load(BinaryReader& r) {
    r.Int("life", life);
}

void BallInfo::BringIntoRange(RangeFixes& fixes, int32_t maxLife) {
    // Has to come before the clamp, which would turn the "full" mark into 0, an empty slot.
    if (life == -1) return;
    // A negative maxLife counts as 0 to keep the bounds in order. With an upper bound of -1, Clamp
    // would turn a life of 0 into -1, which means full.
    fixes.Clamp("life", life, 0, maxLife < 0 ? 0 : maxLife);
}

void OneClickInfo::Save(BinaryWriter& w) const {
    w.Int(clickCount);
}
void OneClickInfo::Load(BinaryReader& r) {
    r.Int("clickCount", clickCount);
}

void OneClickInfo::BringIntoRange(RangeFixes& fixes) {
    // -3 becomes 0 and 9 becomes 4, the first count at which the link is hidden.
    fixes.Clamp("clickCount", clickCount, 0, MaxClickCount);
}

bool AchievementUnlockInfo::IsUnlockAchievement(int index) const {
    // The bounds are tested before the cast, since a negative index would become a huge size_t.
    return index >= 0 && index < Count && isUnlockAchievement[size_t(index)];
}

void AchievementUnlockInfo::SetUnlockAchievement(int index, bool isUnlock) {
    if (index >= 0 && index < Count) isUnlockAchievement[size_t(index)] = isUnlock;
}

void AchievementUnlockInfo::Save(BinaryWriter& w) const {
    // One Bool per element in index order, so changing Count changes the length of the record.
    for (bool b : isUnlockAchievement) w.Bool(b);
}

void AchievementUnlockInfo::Load(BinaryReader& r) {
    for (size_t i = 0; i < isUnlockAchievement.size(); ++i)
        r.Bool("isUnlockAchievement[" + std::to_string(i) + "]", isUnlockAchievement[i]);
}

void PushInfo::Save(BinaryWriter& w) const {
    // Only 0 to 255 survive the round trip: 300 is stored as 44, and -1 comes back as 255.
    w.Byte(uint8_t(unlockFlat & 0xff));
    w.Byte(uint8_t(unlockUpDown & 0xff));
    w.Byte(uint8_t(unlockSpecial & 0xff));
}

void PushInfo::Load(BinaryReader& r) {
    uint8_t b;
    // `b` starts uninitialised and is copied only when Byte reports success; after a failed read
    // the field keeps its earlier value.
    if (r.Byte("unlockFlat", b)) unlockFlat = b;
    if (r.Byte("unlockUpDown", b)) unlockUpDown = b;
    if (r.Byte("unlockSpecial", b)) unlockSpecial = b;
}

}  // namespace game
