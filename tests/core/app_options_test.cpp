// The executable's options are checked once, at the start, as the game will use them; the
// console shows warnings and errors unless asked for more.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Starts the real executable with a line of options and judges it by its exit status and its error
// output. RunGame sends that output to a temporary file, reads it back into a GameRun and deletes
// the file. Refused options come from a table of cases; accepted ones and the log levels have
// tests of their own.
struct GameRun {
    int status = -1;
    std::string err;  // what the console showed
    int Lines() const { return int(std::count(err.begin(), err.end(), '\n')); }
};

GameRun RunGame(const std::string& args) {
    // The process id keeps test processes running side by side apart; runs within one process
    // follow each other and can reuse the name.
    const fs::path errFile = fs::temp_directory_path() / ("strike-options-" + std::to_string(::getpid()) + ".err");
    std::string cmd = std::string("'") + STRIKE_EXECUTABLE + "' " + args + " >/dev/null 2>'" + errFile.string() + "'";
    int rc = std::system(cmd.c_str());
    GameRun r;
    // std::system returns a wait status, so the exit code has to be unpacked; a shell that did not
    // exit normally gives -1, which no test here expects.
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fs::remove(errFile);
    return r;
}

struct OptionCase {
    const char* args;
    const char* line;  // the one line of the refusal
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OptionCase; a failure then shows the options of its case.
void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << c.args;
}

class RefusedAtStart : public ::testing::TestWithParam<OptionCase> {};

TEST_P(RefusedAtStart, WithOneLineAndStatusTwo) {
    const OptionCase& c = GetParam();
    GameRun r = RunGame(std::string("--headless ") + c.args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.Lines(), 1) << r.err;
    // Part of the line is enough to match, so a case may leave off the end of the message, as the
    // 0.00001 one does.
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
}

// 1e-300 is above zero as a double but becomes 0 as a float, so a test for a positive number alone
// would not catch it.
INSTANTIATE_TEST_SUITE_P(
    Options, RefusedAtStart,
    ::testing::Values(OptionCase{"--scene Sample --frames 1 --dt 1e-300", "--dt: '1e-300' must be between 0.0001 and 1"},
                      OptionCase{"--scene Sample --frames 1 --dt 0.00001", "--dt: '0.00001' must be between"},
                      OptionCase{"--scene NoSuchScene --frames 1", "--scene: there is no scene 'NoSuchScene'"},
                      // 36000 frames would take minutes: the summary is checked first.
                      OptionCase{"--scene Sample --frames 36000 --summary /no-such-folder/s.json",
                                 "--summary: cannot write '/no-such-folder/s.json'"},
                      OptionCase{"--scene Sample --frames 36000 --summary /tmp", "--summary: cannot write '/tmp': it is a folder"},
                      OptionCase{"--scene Sample --frames 1 --fps 5000", "--fps: '5000' must be 0 (uncapped) or 1 to 1000"}));

TEST(Options, EveryOptionOfTheUsageIsTakenWithAGoodValue) {
    const fs::path dir = fs::temp_directory_path() / ("strike-options-ok-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    GameRun r = RunGame("--headless --scene Sample --frames 3 --seconds 9 --dt 0.02 --seed 4 --lang ja --platform android"
                        " --data-dir " + (dir / "data").string() + " --bot-skill 0.5 --screenshot-frame 2 --summary " +
                        (dir / "s.json").string() + " --log-level error --log " + (dir / "log.txt").string() +
                        " --window 320x480 --fps 30");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "s.json"));
    fs::remove_all(dir);
}

TEST(Console, ShowsWarningsAndErrorsByDefaultAndTheInformationWhenAsked) {
    const fs::path data = fs::temp_directory_path() / ("strike-console-" + std::to_string(::getpid()));
    fs::remove_all(data);
    GameRun quiet = RunGame("--headless --scene SystemCheck --frames 5 --data-dir " + data.string());
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "") << "a clean run says nothing";
    GameRun told = RunGame("--headless --scene SystemCheck --frames 5 --log-level info --data-dir " + data.string());
    EXPECT_EQ(told.status, 0);
    EXPECT_NE(told.err.find("LoadSystemData = " + data.string() + "/system.dat"), std::string::npos) << told.err;
    fs::remove_all(data);
}

}  // namespace
