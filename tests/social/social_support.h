/*
 * Gives the social tests a stepped world and a game service whose requests and completions can be
 * checked apart. SocialWorld builds the world over a scratch folder, loads the system scene, looks
 * up the managers and hands the service to the social one. A request goes into the call list at
 * once, while its callback waits in a queue until Update delivers the result. Tests therefore make
 * a request, check the list, step frames and then check the manager or the log.
 */
#pragma once
// A world with the surviving managers and a game service that records what the game asks of it
// and completes on a later frame, as the phones' services do.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/platform/game_service.h"
#include "gamecore/gamecore_support.h"
#include "game/core/game_manager.h"
#include "game/social/social_manager.h"

namespace socialtest {

class RecordingService final : public engine::GameService {
  public:
    std::vector<std::string> calls;  // "auth", "signout", "score id 42", "progress id 100", "increment id 2", "screen ..."
    bool signInSucceeds = true;

    void Authenticate(Done done) override {
        calls.push_back("auth");
        // The outcome is stored with the callback, so changing signInSucceeds later affects only
        // the next sign-in.
        mPending.emplace_back(std::move(done), signInSucceeds);
    }
    void SignOut() override { calls.push_back("signout"); }
    bool IsSignedIn() const override { return false; }
    std::string PlayerName() const override { return "tester"; }
    void ReportScore(const std::string& id, int64_t score, Done done) override {
        calls.push_back("score " + id + " " + std::to_string(score));
        mPending.emplace_back(std::move(done), true);
    }
    void ReportProgress(const std::string& id, double percent, Done done) override {
        calls.push_back("progress " + id + " " + std::to_string(int(percent)));
        mPending.emplace_back(std::move(done), true);
    }
    void IncrementAchievement(const std::string& id, int steps, Done done) override {
        calls.push_back("increment " + id + " " + std::to_string(steps));
        mPending.emplace_back(std::move(done), true);
    }
    void ShowLeaderboardUI() override { calls.push_back("screen leaderboard"); }
    void ShowAchievementsUI() override { calls.push_back("screen achievements"); }
    void Update() override {
        // The queue is emptied before any callback runs. A callback that makes a new request then
        // adds to a fresh queue, without disturbing this loop, and is answered on the next Update.
        auto due = std::move(mPending);
        mPending.clear();
        for (auto& [done, ok] : due)
            if (done) done(ok);
    }

  private:
    std::deque<std::pair<Done, bool>> mPending;
};

struct SocialWorld {
    gctest::Scratch scratch;
    std::unique_ptr<engine::World> w;
    game::SocialManager* social = nullptr;
    game::GameManager* gm = nullptr;
    RecordingService* service = nullptr;

    explicit SocialWorld(bool recording = true, bool editor = false) {
        Start(recording, editor);
    }
    void Start(bool recording, bool editor = false) {
        w = gctest::MakeWorld(scratch);
        w->platform().isEditor = editor;
        EXPECT_TRUE(gctest::LoadSystemScene(*w));
        social = game::SocialManager::Instance(*w);
        gm = game::GameManager::Instance(*w);
        if (recording && social) {
            auto s = std::make_unique<RecordingService>();
            // The raw pointer is taken before ownership moves to the manager; it is valid only
            // while the manager keeps this service.
            service = s.get();
            social->SetService(std::move(s));
        }
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w->Step(1.0f / 60);
    }
    bool Logged(const std::string& line) const { return w->log().Contains(line); }
};

}  // namespace socialtest
