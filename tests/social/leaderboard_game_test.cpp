// A bot game of the first course run by the executable: signed in, its score lands on the
// course's leaderboard and is still there for the next run; signed out, nothing is recorded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/social/local_game_service.h"
#include "support/short_course.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class LeaderboardGame : public ::testing::Test {
  protected:
    // The built-in assets with the first course cut to two frames, for speed.
    testsupport::ShortFirstCourse course{"social_game", 0, {40, 25, 0, 0}};
    const fs::path& root = course.root();

    // Plays one game in a data folder whose service file says whether the player was signed in.
    json Play(const std::string& name, bool signedIn) {
        const fs::path data = root / name;
        fs::create_directories(data);
        std::ofstream(data / "game_service.json")
            << json{{"currentProfile", "tester"}, {"profiles", {"tester"}}, {"signedIn", signedIn}}.dump();
        const fs::path summary = root / (name + ".json");
        EXPECT_EQ(course.RunHeadless("--bot --seed 3 --seconds 600", data, summary), 0) << name;
        return testsupport::ShortFirstCourse::ReadJson(summary);
    }

    // The board as the next run's service reads it.
    std::vector<game::LocalGameService::BoardRow> Board(const std::string& name) {
        engine::Log log;
        log.SetStderrLevel(engine::LogLevel::None);
        game::LocalGameService::Config c;
        c.folder = (root / name).string() + "/";
        c.playerName = "tester";
        game::LocalGameService service(c, log);
        service.Authenticate(nullptr);
        return service.Leaderboard("strikeisles.flat.100");
    }

};

TEST_F(LeaderboardGame, ASignedInGameLeavesItsScoreOnTheCourseBoard) {
    const json in = Play("in", true);
    ASSERT_TRUE(in.contains("game")) << in.dump();
    ASSERT_TRUE(in["game"]["cleared"].get<bool>()) << in["game"].dump();
    const auto rows = Board("in");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].player, "tester");
    EXPECT_EQ(rows[0].score, in["game"]["score"].get<int64_t>());
    EXPECT_EQ(rows[0].date.size(), 10u);

    const json out = Play("out", false);
    ASSERT_TRUE(out.contains("game"));
    EXPECT_TRUE(Board("out").empty());
}

}  // namespace
