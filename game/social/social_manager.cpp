/*
 * Connects the game to a game service and keeps the sign-in state. Awake builds the local service
 * and gives it the step targets, Start may resume a sign-in, and Update gives the service its turn
 * each frame. Answers come back through callbacks that hold a Ref to the manager and do nothing
 * once it is gone. Reports pass only while mAuthenticated is set. Showing a screen takes a detour:
 * the request sets a flag and signs in again, and OnAuthentication then opens the screen.
 */
#include "game/social/social_manager.h"

#include <cmath>
#include <ctime>

#include "game/core/game_manager.h"
#include "game/social/local_game_service.h"

namespace game {

void SocialManager::Awake() {
    // A duplicate leaves here with mClaimed still false, which keeps its Start and Update from
    // doing anything.
    if (!ClaimInstanceOrDestroy()) return;
    mClaimed = true;
    world().DontDestroyOnLoad(gameObject());
    mData = world().assets().LoadData<AchievementExcelData>(AchievementExcelData::AssetPath);
    // An empty table stands in for one that failed to load, so the loop below needs no null check.
    if (!mData) mData = std::make_shared<AchievementExcelData>();  // the loader said why

    // The phones' services come through their plug-ins; here, and on the emulated phones, the
    // game keeps its own local service.
    const auto& pf = world().platform();
    LocalGameService::Config cfg;
    cfg.folder = GameManager::GetDocumentPath(pf);
    cfg.playerName = engine::SystemUserName();
    cfg.today = [this] { return Today(); };
    engine::Ref<SocialManager> self(this);
    // The template path is read when a screen opens, not now, so a change to the field after Awake
    // still counts.
    cfg.showScreen = [self](ServiceScreen s) {
        if (self) self->OpenScreen(s == ServiceScreen::Leaderboard ? self->leaderboardScreen : self->achievementScreen);
    };
    auto local = std::make_unique<LocalGameService>(std::move(cfg), world().log());
    // One-shot achievements and those without an id on this platform get no target. The table's
    // number is a float and is rounded to the nearest step: 9.6 becomes 10.
    for (const auto& a : mData->Achievements())
        if (a.IsIncrementalAchievement() && !a.ID(pf.kind).empty())
            local->DefineAchievement(a.ID(pf.kind), int(std::lround(a.Num())));
    // The plain pointer has to be taken before the move empties local. It owns nothing; mService
    // does.
    mLocal = local.get();
    mService = std::move(local);
}

void SocialManager::Start() {
    if (mClaimed && resumeSignIn && !InEditor() && mService && mService->RemembersSignIn()) LogIn();
}

// The cast must come before the move, and gives null for any other kind of service. The previous
// service is destroyed by the assignment, when mLocal no longer points to it. Clearing mActivated
// makes the next LogIn activate the new one.
void SocialManager::SetService(std::unique_ptr<engine::GameService> service) {
    mLocal = dynamic_cast<LocalGameService*>(service.get());
    mService = std::move(service);
    mActivated = false;
}

void SocialManager::Update() {
    if (mClaimed && mService) mService->Update();
}

bool SocialManager::InEditor() { return world().platform().isEditor; }

std::string SocialManager::Today() {
    // The clock counts milliseconds and time_t whole seconds. The date is in local time, so it
    // changes at the player's midnight.
    const std::time_t t = std::time_t(world().clock().NowMillis() / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

// ---- sign-in --------------------------------------------------------------------------------

void SocialManager::LogIn() {
    // Cleared before the request goes out, so reports made while the answer is pending are
    // dropped.
    mAuthenticated = false;
    if (InEditor() || !mService) return;
    // Activation happens once per service, before its first Authenticate. LogOut leaves the flag
    // alone, so signing in again does not repeat it.
    if (!mActivated) {
        mService->Activate();
        mActivated = true;
    }
    engine::Ref<SocialManager> self(this);
    mService->Authenticate([self](bool ok) {
        if (self) self->OnAuthentication(ok);
    });
}

void SocialManager::OnAuthentication(bool success) {
    auto& log = world().log();
    if (success) {
        mAuthenticated = true;
        log.Info("complete login to social.");
    } else {
        log.Info("failed login.");
    }
    // The flags are cleared once served, so a later sign-in does not open the same screen again.
    if (mIsShowLeaderboard) {
        if (mService) mService->ShowLeaderboardUI();
        mIsShowLeaderboard = false;
    }
    log.Info("compleatLeaderboard");
    if (mIsShowAchievement) {
        if (mService) mService->ShowAchievementsUI();
        mIsShowAchievement = false;
    }
}

void SocialManager::LogOut() {
    if (InEditor()) return;
    if (mService) mService->SignOut();
    mAuthenticated = false;
    world().log().Info("ログアウトボタンがタッチされました。");
}

// ---- scores and screens ---------------------------------------------------------------------

void SocialManager::ReportScore(const std::string& leaderboardID, int64_t score) {
    // A score reported while signed out is dropped, not queued for the next sign-in.
    if (!mAuthenticated || InEditor() || !mService) return;
    engine::Ref<SocialManager> self(this);
    mService->ReportScore(leaderboardID, score, [self](bool ok) {
        if (self) self->OnReportedScore(ok);
    });
}

void SocialManager::OnReportedScore(bool success) {
    world().log().Info(success ? "success report score." : "failed report score.");
}

void SocialManager::OnReportedProgress(bool success) {
    world().log().Info(success ? "success report progress." : "failed report progress.");
}

// The flag is set only when already signed in. Otherwise the call just starts a sign-in, and no
// screen follows from it. The test must precede LogIn, which clears mAuthenticated.
void SocialManager::ShowLeaderboardUI() {
    if (mAuthenticated) {
        world().log().Info("ShowLeaderboardUI");
        mIsShowLeaderboard = true;
    }
    LogIn();
}

void SocialManager::ShowAchievementsUI() {
    if (mAuthenticated) {
        world().log().Info("ShowAchievementsUI");
        mIsShowAchievement = true;
    }
    LogIn();
}

void SocialManager::OpenScreen(const std::string& templatePath) {
    // An empty path means there is no screen to open and is not logged as an error.
    if (templatePath.empty()) return;
    if (!world().Instantiate(templatePath))
        world().log().Errorf("game service screen '{}' could not be opened", templatePath);
}

// ---- achievements ---------------------------------------------------------------------------

void SocialManager::ReportAchievement(const std::string& name) { ReportAchievementSteps(name, 1, false); }

void SocialManager::ReportAchievement(const std::string& name, float num) {
    if (num == 0) return;
    // Steps are whole: 2.9 is 2. Beyond what an int holds is the most it can hold.
    const double t = std::trunc(double(num));
    // Converting an out-of-range double to int is undefined, so the limits are tested first: 1e10
    // becomes 2147483647. NaN would fail both comparisons and needs its own case. The lowest int
    // is written as a subtraction because 2147483648 does not fit an int.
    const int steps = std::isnan(t) ? 0 : t >= 2147483647.0 ? 2147483647 : t <= -2147483648.0 ? -2147483647 - 1 : int(t);
    ReportAchievementSteps(name, steps, true);
}

void SocialManager::ReportAchievementSteps(const std::string& name, int steps, bool counted) {
    if (!mAuthenticated || InEditor() || !mService || !mData) return;
    const auto kind = world().platform().kind;
    engine::Ref<SocialManager> self(this);
    auto done = [self](bool ok) {
        if (self) self->OnReportedProgress(ok);
    };
    // The loop does not stop at the first match: each row with this name and an id on this
    // platform is reported. One-shot rows ignore the step count and go straight to 100 percent.
    for (const auto& a : mData->Achievements()) {
        if (a.Name() != name || a.ID(kind).empty()) continue;
        if (a.IsIncrementalAchievement())
            mService->IncrementAchievement(a.ID(kind), counted ? steps : 1, done);
        else
            mService->ReportProgress(a.ID(kind), 100.0, done);
    }
}

int SocialManager::GetAchievementInfoNum() const { return mData ? int(mData->Achievements().size()) : 0; }

// Null is also the answer for a valid index whose row has no id on this platform, so a loop up to
// GetAchievementInfoNum must expect gaps. The pointer refers into mData and is good only as long
// as that table.
const AchievementInfo* SocialManager::GetAchievementInfo(int index) const {
    if (!mData || index < 0 || index >= GetAchievementInfoNum()) return nullptr;
    const AchievementInfo& a = mData->Achievements()[size_t(index)];
    return a.ID(world().platform().kind).empty() ? nullptr : &a;
}

// Returns the first usable row in table order, even if several share the name.
const AchievementInfo* SocialManager::GetAchievementInfo(const std::string& name) const {
    if (!mData) return nullptr;
    const auto kind = world().platform().kind;
    for (const auto& a : mData->Achievements())
        if (a.Name() == name && !a.ID(kind).empty()) return &a;
    return nullptr;
}

void SocialManager::Reflect(engine::TypeInfo<SocialManager>& t) {
    t.Field("leaderboardScreen", &SocialManager::leaderboardScreen);
    t.Field("achievementScreen", &SocialManager::achievementScreen);
    t.Field("resumeSignIn", &SocialManager::resumeSignIn);
    t.Method("LogIn", &SocialManager::LogIn);
    t.Method("LogOut", &SocialManager::LogOut);
    t.Method("ShowLeaderboardUI", &SocialManager::ShowLeaderboardUI);
    t.Method("ShowAchievementsUI", &SocialManager::ShowAchievementsUI);
}

}  // namespace game

using game::SocialManager;
ENGINE_REGISTER_COMPONENT(SocialManager);
