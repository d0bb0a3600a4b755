// The executable goes through the tutorial headless with the bot, from a fresh save with a worn
// Power ball: every window read and touched, the practice throw made, then stage select; or the
// skip pressed at once. The save files written at the end hold the tutorial as played and the
// worn ball as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/world.h"
#include "game/core/game_manager.h"
#include "game/save/save_data.h"

namespace {

namespace fs = std::filesystem;

struct TutorialRunResult {
    fs::path root;
    std::string log;
    nlohmann::json summary;
};

TutorialRunResult RunTutorial(const std::string& label, const std::string& extra) {
    TutorialRunResult r;
    r.root = fs::temp_directory_path() / ("tutorial_run_" + label + "_" + std::to_string(::getpid()));
    fs::remove_all(r.root);
    fs::create_directories(r.root / "save");
    {
        // A save where the Power ball has 4 lives left.
        engine::World w;
        w.platform().dataDirectory = (r.root / "save").string() + "/";
        game::SaveData data(w.log(), game::GameManager::SaveLocationFor(w));
        data.Load();
        data.powerBallInfo.life = 4;
        data.Save();
    }
    const std::string cmd = std::string(STRIKE_EXECUTABLE) + " --headless --scene Stage000 --bot --seed 5 --lang en" +
                            " --dt 0.05 --seconds 130 " + extra + " --data-dir " + (r.root / "save").string() +
                            " --summary " + (r.root / "summary.json").string() + " --log " +
                            (r.root / "log.txt").string() + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream log(r.root / "log.txt");
    r.log.assign(std::istreambuf_iterator<char>(log), {});
    std::ifstream in(r.root / "summary.json");
    if (in.good()) r.summary = nlohmann::json::parse(in);
    return r;
}

int Count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

void ExpectSavedAfterTutorial(const TutorialRunResult& r) {
    engine::World w;
    w.platform().dataDirectory = (r.root / "save").string() + "/";
    game::SaveData data(w.log(), game::GameManager::SaveLocationFor(w));
    data.Load();
    EXPECT_TRUE(data.playerData.isTutorialPlayed);
    EXPECT_EQ(data.powerBallInfo.life, 4) << "the worn ball is given back as it was";
    EXPECT_EQ(Count(r.log, "tutorial end"), 1);
    EXPECT_EQ(Count(r.log, "LoadNextScene:StageSelect"), 1);
}

}  // namespace

TEST(TutorialRun, TheBotReadsEveryWindowThrowsAndLandsInStageSelect) {
    const TutorialRunResult r = RunTutorial("through", "");
    // 18 windows take touches, 3 of them with a second page; the practice throw takes none.
    EXPECT_EQ(Count(r.log, "bot: touching tutorial window"), 21) << r.log.substr(0, 4000);
    for (int i = 0; i < 19; ++i) EXPECT_EQ(Count(r.log, "tutorial window " + std::to_string(i) + ":"), 1) << i;
    ASSERT_TRUE(r.summary.contains("game"));
    EXPECT_GE(r.summary["game"]["botThrows"].get<int>(), 1);
    EXPECT_EQ(r.summary["game"]["cleared"], true);
    ExpectSavedAfterTutorial(r);
    std::error_code ec;
    fs::remove_all(r.root, ec);
}

TEST(TutorialRun, TheBotToldToSkipGoesStraightToThePracticeThrow) {
    const TutorialRunResult r = RunTutorial("skip", "--bot-skip-tutorial");
    EXPECT_EQ(Count(r.log, "bot: skipping the tutorial"), 1);
    EXPECT_EQ(Count(r.log, "tutorial window 1:"), 0);
    EXPECT_EQ(Count(r.log, "tutorial window 17:"), 1);
    EXPECT_EQ(Count(r.log, "tutorial window 18:"), 1);
    ASSERT_TRUE(r.summary.contains("game"));
    EXPECT_GE(r.summary["game"]["botThrows"].get<int>(), 1);
    ExpectSavedAfterTutorial(r);
    std::error_code ec;
    fs::remove_all(r.root, ec);
}
