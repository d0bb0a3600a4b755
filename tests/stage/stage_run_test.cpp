// The executable runs a stage scene headless and its summary carries the controller's figures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

// Drives the built program through the shell on a small asset folder written here. The exit code
// and the summary file are all the test can see of that run.
TEST(StageRun, HeadlessSummaryCarriesTheStageFigures) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("stage_run_" + std::to_string(::getpid()));
    fs::create_directories(root / "Scenes");
    fs::create_directories(root / "Stage");
    // A time stage of 1.5 s with no actors: play starts when the fade-in ends, the clock runs out.
    std::ofstream(root / "Stage" / "StageInfo104.json") << R"({
        "_LimitType": "Time", "_TimeLimit": 1.5, "_ClearType": "Strike", "_ClearScore": 1,
        "_ResultTimeLimit": [0.5, 1.0, 1.5, 0] })";
    // Both streams are temporaries, so each file is flushed and closed at the end of its own
    // statement, before the program starts and reads it.
    std::ofstream(root / "Scenes" / "Stage104.json") << R"({ "objects": [
        { "name": "GameManager", "components": [ { "type": "GameManager" } ] },
        { "name": "EventManager", "components": [ { "type": "EventManager" } ] },
        { "name": "Fade", "components": [ { "type": "Fade", "defaultFadeTime": 0.2 } ] },
        { "name": "HUD", "components": [ { "type": "InGameGUIManager" } ] },
        { "name": "Production", "components": [ { "type": "ProductionManager" } ] },
        { "name": "Result", "components": [ { "type": "ResultGUIManager" } ] },
        { "name": "StageFlow", "components": [ { "type": "StageFlowBase", "playerMoveLimit": 2 } ] }
    ] })";
    const fs::path summary = root / "summary.json";
    // Three seconds cover the 0.2 s fade-in and the 1.5 s limit and leave more than a second over,
    // in which a clock that kept counting would push elapsedTime past its upper bound below.
    const std::string cmd = std::string(STRIKE_EXECUTABLE) +
                            " --headless --scene Stage104 --seconds 3 --assets " + root.string() +
                            " --data-dir " + (root / "save").string() + " --summary " + summary.string() +
                            " --log-level error >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(summary);
    ASSERT_TRUE(in.good());
    const auto j = nlohmann::json::parse(in);
    ASSERT_TRUE(j.contains("game"));
    const auto& g = j["game"];
    EXPECT_EQ(g["stage"], "Stage104");
    EXPECT_EQ(g["limitType"], 1);
    EXPECT_EQ(g["score"], 0);
    EXPECT_EQ(g["shots"], 0);
    EXPECT_EQ(g["strikes"], 0);
    EXPECT_EQ(g["spares"], 0);
    EXPECT_EQ(g["pinsDown"], 0);
    EXPECT_EQ(g["goldPins"], 0);
    EXPECT_EQ(g["coins"], 0);
    EXPECT_TRUE(g["frameTotals"].is_array());
    // Counted from the end of the fade-in until just past the limit, then no more.
    EXPECT_GT(g["elapsedTime"].get<double>(), 1.5);
    EXPECT_LT(g["elapsedTime"].get<double>(), 1.6);
    EXPECT_EQ(g["cleared"], false);
    // The time has run out, yet this stage without actors reports neither a clear nor a loss.
    EXPECT_EQ(g["lost"], false);
    EXPECT_EQ(g["starRank"], 3);
    // Passing an error code makes remove_all report a failed clean-up without throwing, so
    // leftovers can't fail the test.
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
