// The executable's --input option.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {
// Returns the program's exit code, or -1 if the pipe can't be opened or the process didn't exit
// normally. The output of an earlier run in `out` is discarded.
int RunGame(const std::string& args, std::string& out) {
    // popen reads only stdout, so stderr is joined to it. The arguments pass through the shell
    // unquoted; callers quote paths themselves.
    std::string cmd = std::string("'") + STRIKE_EXECUTABLE + "' " + args + " 2>&1";
    out.clear();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    int rc = pclose(p);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
}  // namespace

TEST(AppInput, ScriptIsPlayedHeadlessAndBadScriptsStopTheRun) {
    // The process id keeps test processes running side by side out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("input-app-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "good.json") << R"({"events": [{"frame": 2, "type": "tap", "screen": [0.5, 0.5]},
                                                        {"time": 0.05, "type": "keyDown", "key": "space"}]})";
    std::ofstream(dir / "bad.json") << R"({"events": [{"frame": 2, "type": "tap", "screen": [0.5]}]})";
    std::string out;
    EXPECT_EQ(
        RunGame("--headless --scene Sample --frames 5 --log-level info --input '" + (dir / "good.json").string() + "'",
                out),
        0)
        << out;
    EXPECT_NE(out.find("input script: "), std::string::npos) << out;
    EXPECT_NE(out.find("(2 events)"), std::string::npos) << out;
    // A bad script ends with exit code 2, which tells it apart from RunGame's own -1.
    EXPECT_EQ(
        RunGame("--headless --scene Sample --frames 5 --input '" + (dir / "bad.json").string() + "'", out),
        2);
    EXPECT_NE(out.find("bad.json: event 0, field 'screen': expected [x, y]"), std::string::npos) << out;
    fs::remove_all(dir);
}
