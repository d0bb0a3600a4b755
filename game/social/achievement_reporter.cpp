/*
 * Moves the player's strike, spare and gold pin counters on by one stage, then walks the
 * achievement table and reads each record's statistic as a pair, after and before the stage. From
 * that pair it decides two things apart: what to report by name to the service, and which flags to
 * set and names to announce. The counters must move first, because the earlier value is worked out
 * from the later one.
 */
#include "game/social/achievement_reporter.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "game/core/game_manager.h"
#include "game/social/social_manager.h"

namespace game {

namespace {

// Every course of the class with a recorded clear, stars or not (the course select's count
// looks only at the courses it lists and at starred clears).
int ClearedCourses(GameManager& gm, ClassType c) {
    int n = 0;
    // A rank of 0 counts as a clear; only a negative rank is left out.
    for (int s = 0; s < SaveData::StageDataNum; ++s)
        if (gm.GetClearRank(c, s) >= 0) ++n;
    return n;
}

struct Reading {
    double now = 0;     // the statistic after this stage
    double before = 0;  // and before it
};

Reading Read(AchievementInfo::Type type, GameManager& gm, const StagePlayFigures& st) {
    const PlayerData& p = gm.GetPlayerData();
    // The stage is already in the counter: with 12 strikes now and 3 in this stage, the pair is 12
    // and 9.
    auto cumulative = [](double now, double added) { return Reading{now, now - added}; };
    switch (type) {
        case AchievementInfo::Type::PlayCount: return cumulative(p.playCount, st.cleared ? 1 : 0);
        case AchievementInfo::Type::StrikeCount: return cumulative(p.strikeCount, st.strikes);
        case AchievementInfo::Type::SpareCount: return cumulative(p.spareCount, st.spares);
        case AchievementInfo::Type::FlatClear:
        case AchievementInfo::Type::UpDownClear:
        case AchievementInfo::Type::SpecialClear: {
            // Relies on both enums listing the classes in the same order: UpDownClear is 4, less
            // FlatClear's 3, giving class 1.
            const auto c = ClassType(int(type) - int(AchievementInfo::Type::FlatClear));
            // Only a first clear in this class is a step; a repeat leaves both values equal, so no
            // increment is sent.
            return cumulative(ClearedCourses(gm, c), st.firstClear && st.classType == c ? 1 : 0);
        }
        // A figure of one stage alone, not a running total, so it starts from 0 each time.
        case AchievementInfo::Type::PinDown: return {double(st.pinsDown), 0};
        case AchievementInfo::Type::PinDownTotal: return cumulative(p.totalPinCount, st.pinsDown);
        case AchievementInfo::Type::HighScore: return {double(st.score), 0};
        case AchievementInfo::Type::GoldPinDown: return cumulative(p.totalGoldPinCount, st.goldPins);
        default: return {};
    }
}

// Adds in 64 bits and stops at INT32_MAX, so a full counter stays full instead of wrapping to a
// negative value. A negative addition counts as 0.
int32_t AddCapped(int32_t a, int b) {
    return int32_t(std::clamp<int64_t>(int64_t(a) + std::max(b, 0), 0, INT32_MAX));
}

}  // namespace

std::vector<std::string> ReportStageAchievements(SocialManager& social, GameManager& gm, const StagePlayFigures& st) {
    PlayerData& p = gm.GetPlayerData();
    p.strikeCount = AddCapped(p.strikeCount, st.strikes);
    p.spareCount = AddCapped(p.spareCount, st.spares);
    p.totalGoldPinCount = AddCapped(p.totalGoldPinCount, st.goldPins);

    std::vector<std::string> notices;
    std::set<std::string> reported;
    auto& flags = gm.Data().achievementData;
    const bool signedIn = social.Authenticated();
    for (int i = 0; i < social.GetAchievementInfoNum(); ++i) {
        const AchievementInfo* a = social.GetAchievementInfo(i);
        if (!a) continue;
        const Reading r = Read(a->AchievementType(), gm, st);
        const bool shown = flags.IsUnlockAchievement(i);
        const bool reached = r.now >= a->Num();
        // The by-name report covers every record of that name: send it once.
        if (!reported.count(a->Name())) {
            // Sends only the stage's own steps, 3 for a move from 9 to 12. A record that has
            // nothing to send leaves the name free for a later record.
            if (a->IsIncrementalAchievement() && r.now > r.before) {
                social.ReportAchievement(a->Name(), float(r.now - r.before));
                reported.insert(a->Name());
            } else if (!a->IsIncrementalAchievement() && reached && !shown) {
                social.ReportAchievement(a->Name());
                reported.insert(a->Name());
            }
        }
        // Incremental ones unlock on the service when this stage's steps cross the target.
        const bool unlockedNow = a->IsIncrementalAchievement() ? (r.before < a->Num() && reached) : reached;
        // Signed out, the flag stays clear, so a non-incremental achievement that is still reached
        // is tried again at the next stage end.
        if (signedIn && unlockedNow && !shown) {
            flags.SetUnlockAchievement(i, true);
            if (std::find(notices.begin(), notices.end(), a->Name()) == notices.end()) notices.push_back(a->Name());
        }
    }
    return notices;
}

}  // namespace game
