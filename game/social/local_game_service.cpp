/*
 * Plays the part of an online game service with data kept in a local folder. Authenticate loads
 * the data and picks a profile; the reporting methods need that sign-in, change mData in memory
 * and save it through Persist. Results are not delivered inside the request: Later queues them and
 * Update hands them out, so no completion arrives unless Update keeps being called.
 */
#include "game/social/local_game_service.h"

#include <algorithm>

#include "engine/core/log.h"

namespace game {

// The store takes its folder from mConfig, since the parameter has been moved from by then.
// Members are initialised in declaration order, so mConfig must stay declared before mStore.
LocalGameService::LocalGameService(Config config, engine::Log& log)
    : mConfig(std::move(config)), mLog(log), mStore(mConfig.folder) {}

void LocalGameService::DefineAchievement(const std::string& id, int targetSteps) {
    // A target of 0 or less becomes 1, so the first step unlocks it. Defining an id again replaces
    // its target.
    mTargets[id] = std::max(1, targetSteps);
}

void LocalGameService::Later(Done done, bool success) {
    if (done) mPending.emplace_back(std::move(done), success);
}

void LocalGameService::Update() {
    // Only what was due before this frame: a completion that asks again waits for the next one.
    auto due = std::move(mPending);
    // A moved-from container is valid but its content is unspecified, so it is emptied explicitly.
    // Completions then add to it while the loop runs over the separate list.
    mPending.clear();
    for (auto& [done, success] : due) done(success);
}

bool LocalGameService::SetProfileName(const std::string& name) {
    // A name is taken only if cleaning leaves it unchanged; it is refused, not silently altered. A
    // refusal leaves the current sign-in as it was.
    const std::string clean = CleanServiceId(name) == name ? name : std::string();
    if (clean.empty()) {
        mLog.Errorf("game service: '{}' cannot be a profile name", name);
        return false;
    }
    mProfileOverride = clean;
    mSignedIn = false;  // the next sign-in opens that profile
    return true;
}

void LocalGameService::Authenticate(Done done) {
    mSignedIn = false;
    const StoreLoad load = mStore.Load(mData, mLog);
    // After an unreadable load Persist refuses to save, so the file is not overwritten with the
    // data in memory.
    mWritable = load != StoreLoad::Unreadable;
    if (!mWritable) {
        Later(std::move(done), false);
        return;
    }
    // The name the player set, else the profile last used, else the system user's.
    std::string profile = mProfileOverride;
    if (profile.empty()) profile = mData.currentProfile;
    // The system user's name must pass the same test as a chosen one; otherwise "Player" is used.
    if (profile.empty()) profile = CleanServiceId(mConfig.playerName) == mConfig.playerName ? mConfig.playerName : "";
    if (profile.empty()) profile = "Player";
    if (std::find(mData.profiles.begin(), mData.profiles.end(), profile) == mData.profiles.end())
        mData.profiles.push_back(profile);
    mData.currentProfile = profile;
    mData.signedIn = true;
    // The session counts as signed in only once the profile choice is on disk.
    if (!Persist()) {
        Later(std::move(done), false);
        return;
    }
    mSignedIn = true;
    Later(std::move(done), true);
}

void LocalGameService::SignOut() {
    mSignedIn = false;
    // mSignedIn is this session; mData.signedIn is the saved mark that RemembersSignIn reads. It
    // is saved only if it changes.
    if (mData.signedIn) {
        mData.signedIn = false;
        Persist();
    }
}

bool LocalGameService::RemembersSignIn() {
    // A damaged file is reported (and set aside) by the sign-in, not here.
    LocalServiceData data;
    // Reads into a separate copy, so asking does not disturb the data of a running session.
    return mStore.Peek(data) && data.signedIn;
}

bool LocalGameService::Persist() { return mWritable && mStore.Save(mData, mLog); }

void LocalGameService::ReportScore(const std::string& leaderboardId, int64_t score, Done done) {
    const std::string id = CleanServiceId(leaderboardId);
    if (id.empty()) {
        mLog.Errorf("game service: leaderboard id '{}' is not usable; score {} not recorded", leaderboardId, score);
        Later(std::move(done), false);
        return;
    }
    if (!mSignedIn) {
        Later(std::move(done), false);
        return;
    }
    // Creates the board if the id is new. The player then has no entry yet, so the score is stored
    // whatever its value and no board is left empty.
    auto& best = mData.leaderboards[id];
    auto it = best.find(mData.currentProfile);
    // Only a higher score replaces the old one; an equal score keeps the earlier date.
    if (it == best.end() || score > it->second.score) {
        best[mData.currentProfile] = LocalScore{score, mConfig.today ? mConfig.today() : std::string()};
        Later(std::move(done), Persist());
        return;
    }
    Later(std::move(done), true);  // not a new best: the board keeps the old one
}

LocalAchievement* LocalGameService::Mine(const std::string& id) {
    if (!mSignedIn) return nullptr;
    // Creates an empty record on first use, so null means only that no one is signed in.
    return &mData.achievements[mData.currentProfile][id];
}

void LocalGameService::ReportProgress(const std::string& achievementId, double percent, Done done) {
    const std::string id = CleanServiceId(achievementId);
    LocalAchievement* a = id.empty() ? nullptr : Mine(id);
    // Written as a negated test so that NaN is refused too; percent < 0 would let it through.
    if (!a || !(percent >= 0)) {
        Later(std::move(done), false);
        return;
    }
    // Progress does not go back and stops at 100: a report of 40 after 60 keeps 60, and 130 counts
    // as 100.
    a->percent = std::max(a->percent, std::min(percent, 100.0));
    // The unlocked test keeps the date of the first unlock when 100 is reported again.
    if (a->percent >= 100.0 && !a->unlocked) {
        a->unlocked = true;
        a->date = mConfig.today ? mConfig.today() : std::string();
    }
    Later(std::move(done), Persist());
}

void LocalGameService::IncrementAchievement(const std::string& achievementId, int steps, Done done) {
    const std::string id = CleanServiceId(achievementId);
    auto target = mTargets.find(id);
    // The target is checked before Mine is called, so an undefined id does not leave an empty
    // record behind.
    LocalAchievement* a = id.empty() || target == mTargets.end() ? nullptr : Mine(id);
    if (!a || steps <= 0) {
        if (!id.empty() && target == mTargets.end())
            mLog.Errorf("game service: '{}' is not an incremental achievement of this game", achievementId);
        Later(std::move(done), false);
        return;
    }
    // Added in 64 bits so a large step count cannot overflow, then held at the target: 8 steps
    // plus 5 with a target of 10 gives 10.
    a->steps = int(std::min<int64_t>(int64_t(a->steps) + steps, target->second));
    if (a->steps >= target->second && !a->unlocked) {
        a->unlocked = true;
        a->percent = 100.0;
        a->date = mConfig.today ? mConfig.today() : std::string();
    }
    Later(std::move(done), Persist());
}

void LocalGameService::ShowLeaderboardUI() {
    if (mConfig.showScreen) mConfig.showScreen(ServiceScreen::Leaderboard);
}

void LocalGameService::ShowAchievementsUI() {
    if (mConfig.showScreen) mConfig.showScreen(ServiceScreen::Achievements);
}

std::vector<LocalGameService::BoardRow> LocalGameService::Leaderboard(const std::string& leaderboardId) const {
    std::vector<BoardRow> rows;
    auto it = mData.leaderboards.find(CleanServiceId(leaderboardId));
    if (it == mData.leaderboards.end()) return rows;
    for (const auto& [player, s] : it->second) rows.push_back({player, s.score, s.date});
    // Highest score first, then the earlier date. Dates are compared as text, so their format must
    // sort in time order. Full ties keep the order of the stored board.
    std::stable_sort(rows.begin(), rows.end(), [](const BoardRow& a, const BoardRow& b) {
        return a.score != b.score ? a.score > b.score : a.date < b.date;
    });
    return rows;
}

std::vector<std::string> LocalGameService::LeaderboardIds() const {
    std::vector<std::string> ids;
    for (const auto& [id, board] : mData.leaderboards) ids.push_back(id);
    return ids;
}

LocalAchievement LocalGameService::Achievement(const std::string& achievementId) const {
    auto p = mData.achievements.find(mData.currentProfile);
    if (!mSignedIn || p == mData.achievements.end()) return {};
    // Uses find, so looking up an achievement does not create a record as Mine would; an unknown
    // one comes back blank.
    auto a = p->second.find(achievementId);
    return a == p->second.end() ? LocalAchievement{} : a->second;
}

int LocalGameService::TargetSteps(const std::string& achievementId) const {
    auto t = mTargets.find(achievementId);
    // 0 can only mean undefined, as DefineAchievement stores at least 1.
    return t == mTargets.end() ? 0 : t->second;
}

}  // namespace game
