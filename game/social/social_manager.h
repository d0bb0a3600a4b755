#pragma once
// SocialManager: the game's door to the platform game service. Signs the player in and out,
// sends stage scores to leaderboards, reports achievements from the achievement table, and opens
// the service's own leaderboard and achievement screens. Everything completes later through the
// service; the game never waits. Survives scene changes; a later copy destroys itself.
#include <memory>
#include <string>

#include "engine/platform/game_service.h"
#include "game/core/singleton_behaviour.h"
#include "game/social/achievement_info.h"

namespace game {

class LocalGameService;

class SocialManager final : public SingletonBehaviour<SocialManager> {
  public:
    static constexpr int AchievementMax = 100;

    // ---- designer data ----
    // Templates of the desktop service's own screens, opened into the current scene.
    std::string leaderboardScreen = "Prefab/Gui/LeaderboardScreen";
    std::string achievementScreen = "Prefab/Gui/AchievementScreen";
    // Sign in again at start when the player was signed in as the game last closed.
    bool resumeSignIn = true;

    // ---- run time ----
    bool mAuthenticated = false;
    bool mIsShowLeaderboard = false;
    bool mIsShowAchievement = false;
    std::shared_ptr<AchievementExcelData> mData;

    void Awake() override;
    void Start() override;
    void Update() override;

    void LogIn();
    void LogOut();
    void ReportScore(const std::string& leaderboardID, int64_t score);
    void ShowLeaderboardUI();
    void ShowAchievementsUI();
    bool Authenticated() const { return mAuthenticated; }

    void OnAuthentication(bool success);
    void OnReportedScore(bool success);
    void OnReportedProgress(bool success);

    // Achievements
    void ReportAchievement(const std::string& name);
    void ReportAchievement(const std::string& name, float num);
    int GetAchievementInfoNum() const;
    const AchievementInfo* GetAchievementInfo(int index) const;
    const AchievementInfo* GetAchievementInfo(const std::string& name) const;

    // The service behind the manager; tests and other platforms put their own in. The desktop
    // one is made at Awake.
    void SetService(std::unique_ptr<engine::GameService> service);
    engine::GameService* Service() { return mService.get(); }
    // The desktop service when that is the one in use (its screens read it), else null.
    LocalGameService* Local() { return mLocal; }

    static void Reflect(engine::TypeInfo<SocialManager>& t);

  private:
    void ReportAchievementSteps(const std::string& name, int steps, bool counted);
    bool InEditor();
    void OpenScreen(const std::string& templatePath);
    std::string Today();

    std::unique_ptr<engine::GameService> mService;
    LocalGameService* mLocal = nullptr;
    bool mClaimed = false;
    bool mActivated = false;
};

}  // namespace game
