#pragma once
// LocalGameService: the desktop's game service. Signing in opens (or creates) a local profile,
// named after the system user unless the player set a name; leaderboards keep each player's
// best score with its date, achievements their progress, all in the service's own file in the
// data folder. Completions come on a later frame, as a real service's would. Its screens are
// the game's own: it asks the screen presenter to open them.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/game_service.h"
#include "game/social/local_service_store.h"

namespace engine {
class Log;
}

namespace game {

enum class ServiceScreen { Leaderboard, Achievements };

class LocalGameService final : public engine::GameService {
  public:
    struct Config {
        std::string folder;                       // the data folder, ending with '/'
        std::string playerName;                   // profile of a first sign-in (the system user)
        std::function<std::string()> today;       // "YYYY-MM-DD"
        std::function<void(ServiceScreen)> showScreen;
    };
    struct BoardRow {
        std::string player;
        int64_t score = 0;
        std::string date;
    };

    LocalGameService(Config config, engine::Log& log);

    // The steps that unlock an incremental achievement (one-shot ones unlock at 100 %).
    void DefineAchievement(const std::string& id, int targetSteps);

    void Authenticate(Done done) override;
    void SignOut() override;
    bool IsSignedIn() const override { return mSignedIn; }
    std::string PlayerName() const override { return mSignedIn ? mData.currentProfile : std::string(); }
    void ReportScore(const std::string& leaderboardId, int64_t score, Done done) override;
    void ReportProgress(const std::string& achievementId, double percent, Done done) override;
    void IncrementAchievement(const std::string& achievementId, int steps, Done done) override;
    void ShowLeaderboardUI() override;
    void ShowAchievementsUI() override;
    void Update() override;
    bool RemembersSignIn() override;

    // Profile name for the next sign-in; an empty or unusable name keeps the current one.
    bool SetProfileName(const std::string& name);

    // For the game's screens: best first (ties: the earlier date first).
    std::vector<BoardRow> Leaderboard(const std::string& leaderboardId) const;
    std::vector<std::string> LeaderboardIds() const;
    LocalAchievement Achievement(const std::string& achievementId) const;
    int TargetSteps(const std::string& achievementId) const;
    const std::string& FilePath() const { return mStore.Path(); }

  private:
    void Later(Done done, bool success);
    bool Persist();
    LocalAchievement* Mine(const std::string& id);

    Config mConfig;
    engine::Log& mLog;
    LocalServiceStore mStore;
    LocalServiceData mData;
    std::string mProfileOverride;
    bool mSignedIn = false;
    bool mWritable = true;  // false when the file could not be read: never write over it
    std::map<std::string, int> mTargets;
    std::deque<std::pair<Done, bool>> mPending;
};

}  // namespace game
