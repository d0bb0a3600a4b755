// Replays: a bot game on the two-frame first course, recorded with --record, played again from
// the recording alone gives the same game; the game keeps the same recording in its data folder,
// with the saves it started from, and a replay never writes over saves that are there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/short_course.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class Replay : public ::testing::Test {
  protected:
    testsupport::ShortFirstCourse course{"controls_replay", 5, {40, 25, 5, 0}};
    const fs::path& root = course.root();

    int Run(const std::string& options, const fs::path& data, const fs::path& summary) {
        return course.RunHeadless(options, data, summary);
    }
    static json Read(const fs::path& file) { return testsupport::ShortFirstCourse::ReadJson(file); }
    // The game's figures; the bot's own counts are the bot's, not the game's.
    static json GameOf(const json& summary) {
        json g = summary.value("game", json::object());
        for (auto it = g.begin(); it != g.end();) it = it.key().rfind("bot", 0) == 0 ? g.erase(it) : std::next(it);
        return g;
    }
};

TEST_F(Replay, ARecordedBotGamePlaysBackToTheSameSummary) {
    const fs::path recording = root / "game.replay.json";
    ASSERT_EQ(Run("--bot --seed 9 --seconds 600 --record " + recording.string(), root / "played", root / "played.json"), 0);
    const json played = Read(root / "played.json");
    const json game = GameOf(played);
    ASSERT_TRUE(game.value("cleared", false) || game.value("lost", false)) << game.dump();  // the stage ended
    ASSERT_GT(game.value("shots", 0), 0);

    // The recording alone: no bot, no seed given; it brings its seed and ends where the run did.
    const json rec = Read(recording);
    EXPECT_EQ(rec["recorded"], true);
    EXPECT_EQ(rec["seed"], 9);
    ASSERT_EQ(Run("--input " + recording.string(), root / "again", root / "again.json"), 0);
    const json again = Read(root / "again.json");
    EXPECT_EQ(GameOf(again), game);
    EXPECT_EQ(again["frames"], played["frames"]);

    // The data folder holds the same run, kept when the bot left the stage.
    const fs::path kept = root / "played" / "last-stage-replay.json";
    ASSERT_TRUE(fs::exists(kept));
    ASSERT_EQ(Run("--input " + kept.string(), root / "kept", root / "kept.json"), 0);
    EXPECT_EQ(GameOf(Read(root / "kept.json")), game);
}

TEST_F(Replay, ARecordingBringsItsSavesAndNeverOverwritesOnes) {
    // A second game on the saves the first one left: its recording carries those saves.
    ASSERT_EQ(Run("--bot --seed 4 --seconds 600", root / "data", root / "first.json"), 0);
    const fs::path recording = root / "second.replay.json";
    ASSERT_EQ(Run("--bot --seed 5 --seconds 600 --record " + recording.string(), root / "data", root / "second.json"), 0);
    const json rec = Read(recording);
    ASSERT_TRUE(rec.contains("dataFiles"));
    EXPECT_TRUE(rec["dataFiles"].contains("player.dat"));
    // Into an empty folder it plays the second game again, coins and all.
    ASSERT_EQ(Run("--input " + recording.string(), root / "fresh", root / "fresh.json"), 0);
    EXPECT_EQ(GameOf(Read(root / "fresh.json")), GameOf(Read(root / "second.json")));
    // Into a folder with saves it refuses, naming the file, and leaves them as they were.
    std::ifstream before(root / "data" / "player.dat", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Run("--input " + recording.string(), root / "data", root / "refused.json"), 2 << 8);
    std::ifstream after(root / "data" / "player.dat", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), bytes);
}

}  // namespace
