#pragma once
// The records kept between runs. Each writes and reads exactly its own fields in file order
// (the version double at the head of each file is written by SaveData).
#include <array>
#include <cstdint>

#include "game/core/game_types.h"
#include "game/save/binary_io.h"
#include "game/save/save_ranges.h"

namespace game {

// Settings: the two volumes (0-100) and a flag byte carried through unchanged.
struct SystemData {
    static constexpr double Version = 0.0;
    int32_t bgmVolume = 100;
    int32_t seVolume = 100;
    uint8_t flag = 0;

    int BGMVolume() const { return bgmVolume; }
    int SEVolume() const { return seVolume; }
    void Save(BinaryWriter& w) const;
    void Load(BinaryReader& r);
    void BringIntoRange(RangeFixes& fixes);  // volumes 0-100
};

// Money, tutorial flags and play counters.
struct PlayerData {
    static constexpr double Version = 0.0;
    static constexpr int32_t firstMoney = 1000;  // what a new player starts with; not stored
    static constexpr int32_t MaxMoney = 999999;  // the cap on money and on coins ever earned

    int32_t money = 0;
    bool isTutorialPlayed = false;
    bool isFirstStart = false;  // not stored: false on every launch
    bool isLookdownCameraUsed = false;
    bool isBallSelectUsed = false;
    int32_t playCount = 0;
    int32_t holeInOneCount = 0;
    int32_t repairCount = 0;
    int32_t powerBallUseCount = 0;
    int32_t aimBallUseCount = 0;
    int32_t spinCount = 0;
    int32_t objectDestroyCount = 0;
    int32_t coinGetCount = 0;
    std::array<int32_t, 3> starCount{};  // per class, ClassType order
    int32_t strikeCount = 0;
    int32_t spareCount = 0;
    int32_t totalPinCount = 0;
    int32_t totalGoldPinCount = 0;

    int FirstMoney() const { return firstMoney; }
    // Outside the three classes: 0 / ignored.
    int GetStarCount(ClassType c) const;
    void SetStarCount(ClassType c, int count);
    void Save(BinaryWriter& w) const;
    void Load(double version, BinaryReader& r);  // the version is not used
    void BringIntoRange(RangeFixes& fixes);      // money and earned coins 0..MaxMoney, counters >= 0
};

// One stage of one class.
struct StageClearInfo {
    bool isUnlock = false;
    int32_t clearRank = -1;  // -1: never cleared; else the stars (0-3) of the last clear
    void Save(BinaryWriter& w) const;
    void Load(BinaryReader& r);
    void BringIntoRange(RangeFixes& fixes);  // clearRank -1..3
};

// Remaining uses of one ball slot.
struct BallInfo {
    int32_t life = 10;
    void Save(BinaryWriter& w) const;
    void Load(BinaryReader& r);
    // 0..maxLife; -1 stays, the designer's "full" that the ball slot resolves at start.
    void BringIntoRange(RangeFixes& fixes, int32_t maxLife);
};

struct OneClickInfo {
    static constexpr double Version = 0.0;
    // The promotion link pays for presses 0-3 and hides itself from 4 on: no count beyond it
    // means anything, and a negative one would pay more than four times.
    static constexpr int32_t MaxClickCount = 4;
    int32_t clickCount = 0;
    int ClickCount() const { return clickCount; }
    void Save(BinaryWriter& w) const;
    void Load(BinaryReader& r);
    void BringIntoRange(RangeFixes& fixes);  // 0..MaxClickCount
};

struct AchievementUnlockInfo {
    static constexpr double Version = 0.0;
    static constexpr int Count = 100;
    std::array<bool, Count> isUnlockAchievement{};
    // Outside 0..99: false / ignored.
    bool IsUnlockAchievement(int index) const;
    void SetUnlockAchievement(int index, bool isUnlock);
    void Save(BinaryWriter& w) const;
    void Load(BinaryReader& r);
};

// Values shared with the push-notification plug-in: ints in memory, one byte each in its file.
struct PushInfo {
    int32_t unlockFlat = 0;
    int32_t unlockUpDown = 0;
    int32_t unlockSpecial = 0;
    void Save(BinaryWriter& w) const;  // the low 8 bits of each
    void Load(BinaryReader& r);
};

}  // namespace game
