// The bot on a course that asks more than a straight lane, played by the executable headless: a
// pin deck drifting across the throw (Stage204) is met where it will be, so the throws are timed
// and the pins fall.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Game {
    json summary;
    std::string log;
};

Game Play(const std::string& scene, int seed) {
    const fs::path dir = fs::temp_directory_path() / ("strike-botcourse-" + scene + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string cmd = std::string(STRIKE_EXECUTABLE) + " --headless --scene " + scene + " --bot --seed " +
                            std::to_string(seed) + " --data-dir " + (dir / "data").string() + " --summary " +
                            (dir / "s.json").string() + " --log " + (dir / "log").string() +
                            " --seconds 600 --log-level none >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    Game g;
    std::ifstream in(dir / "s.json");
    if (in.good()) g.summary = json::parse(in);
    std::ifstream l(dir / "log");
    std::stringstream text;
    text << l.rdbuf();
    g.log = text.str();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return g;
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

bool CourseInBuild(const std::string& scene) {
    return fs::exists(fs::path(STRIKE_SOURCE_ASSETS) / "Scenes" / (scene + ".json"));
}

}  // namespace

TEST(BotCourse, ThrowsAtADriftingPinDeckAreTimedAndClearIt) {
    if (!CourseInBuild("Stage204")) GTEST_SKIP() << "Stage204 is not in the build";
    const Game g = Play("Stage204", 1);
    ASSERT_TRUE(g.summary.contains("game")) << g.log;
    const json& s = g.summary["game"];
    const int throws = s["botThrows"];
    // Every throw after the deck has been watched a moment waits for it and aims where it will be.
    EXPECT_GE(Count(g.log, "timed for a moving island"), throws - 1) << g.log;
    EXPECT_TRUE(s["cleared"].get<bool>()) << s.dump();
    EXPECT_EQ(g.summary["errors"], 0);
}
