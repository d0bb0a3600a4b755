#pragma once
// GameService: the platform's game service (Game Center, Google Play Games, or a local one on
// desktop): sign-in, leaderboard scores, achievements and the service's own screens.
//
// Every request completes later, never inside the call, as the phones' services do: a backend
// queues its completions and delivers them from Update(), which its owner calls once a frame.
// A request made while signed out completes with false and records nothing.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class GameService {
public:
    using Done = std::function<void(bool success)>;

    virtual ~GameService() = default;

    // Makes this service the game's social platform; called once before the first sign-in.
    virtual void Activate() {}
    virtual void Authenticate(Done done) = 0;
    virtual void SignOut() = 0;
    virtual bool IsSignedIn() const = 0;
    // Name of the signed-in player (empty when signed out).
    virtual std::string PlayerName() const = 0;
    // The player was signed in when the game last closed: the game signs in again at start, as
    // the phones' services do for a returning player.
    virtual bool RemembersSignIn() { return false; }

    virtual void ReportScore(const std::string& leaderboardId, int64_t score, Done done) = 0;
    // Progress of a one-shot achievement in percent; 100 unlocks it.
    virtual void ReportProgress(const std::string& achievementId, double percent, Done done) = 0;
    // Adds steps to an incremental achievement; it unlocks when its steps reach the target.
    virtual void IncrementAchievement(const std::string& achievementId, int steps, Done done) = 0;

    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowAchievementsUI() = 0;

    // Delivers the completions that are due.
    virtual void Update() {}
};

}  // namespace engine
