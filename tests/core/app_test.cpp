// The real executable, headless, on the sample scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// Runs the built game headless and checks what it leaves behind: its exit status, and a JSON
// summary written to a file or to standard output. RunGame throws the output away and gives the
// exit code, or -1 when the shell did not exit normally. The test of standard output builds its
// own command, since it needs that output.
int RunGame(const std::string& args) {
    std::string cmd = std::string(STRIKE_EXECUTABLE) + " " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(App, HeadlessSampleRunWritesItsSummary) {
    auto dir = std::filesystem::temp_directory_path() / ("strike-app-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto summary = dir / "s.json";
    ASSERT_EQ(RunGame("--headless --scene Sample --frames 600 --seed 3 --data-dir " + (dir / "data").string() +
                  " --summary " + summary.string()),
              0);
    std::ifstream in(summary);
    auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["scene"], "Sample");
    EXPECT_EQ(j["frames"], 600);
    // 600 frames in 10 seconds is 1/60 of a second a frame, the step used without --dt. The 10
    // blinks below make one a second, which also gives the 2 for 120 frames in the next test.
    EXPECT_NEAR(j["gameSeconds"].get<double>(), 10.0, 1e-3);
    EXPECT_EQ(j["errors"], 0);
    EXPECT_EQ(j["game"]["blinks"], 10);
    std::filesystem::remove_all(dir);
}

// "--summary -" is how the browser build hands its figures to the page: one line of the output,
// the whole summary, and nothing else there.
TEST(App, SummaryToStandardOutputIsOneLineOfJson) {
    auto dir = std::filesystem::temp_directory_path() / ("strike-app-out-" + std::to_string(::getpid()));
    // The shell opens out.txt before the game starts, so the folder has to exist by then.
    std::filesystem::create_directories(dir);
    const auto out = dir / "out.txt";
    const std::string cmd = std::string(STRIKE_EXECUTABLE) + " --headless --scene Sample --frames 120 --seed 3" +
                            " --data-dir " + (dir / "data").string() + " --summary - >" + out.string() + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Has to stop the test on failure: there is no lines[0] when nothing was printed.
    ASSERT_EQ(lines.size(), 1u);
    auto j = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(j["scene"], "Sample");
    EXPECT_EQ(j["frames"], 120);
    EXPECT_EQ(j["seed"], 3);
    EXPECT_EQ(j["game"]["blinks"], 2);
    std::filesystem::remove_all(dir);
}

TEST(App, BadOptionsGiveStatusTwo) {
    // The last entry ends the command line, which leaves --frames without its value.
    for (const char* bad : {"--frames x", "--bogus", "--lang fr", "--window 12", "--dt 0", "--scene ../x", "--frames"})
        EXPECT_EQ(RunGame(std::string("--headless ") + bad), 2) << bad;
    EXPECT_EQ(RunGame("--headless --scene NoSuchScene --frames 1"), 2);
    EXPECT_EQ(RunGame("--help"), 0);
}

}  // namespace
