// What a whole bot game of the first course says: nothing on the console at the default level,
// and in the full log a line that a check repeats every frame only when its state changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

int CountLines(const std::string& text, const std::string& line) {
    int n = 0;
    size_t at = 0;
    while ((at = text.find(line + "\n", at)) != std::string::npos) {
        if (at == 0 || text[at - 1] == '\n') ++n;
        at += line.size();
    }
    return n;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(BotConsole, AWholeGameIsQuietOnTheConsoleAndLogsPinMotionOncePerChange) {
    const fs::path root = fs::temp_directory_path() / ("course_console_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string cmd = std::string(STRIKE_EXECUTABLE) + " --headless --scene Stage100 --bot --seed 7" +
                            " --data-dir " + (root / "data").string() + " --summary " + (root / "s.json").string() +
                            " --log " + (root / "full.log").string() + " --seconds 600 >/dev/null 2>" +
                            (root / "console.txt").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::string console = ReadAll(root / "console.txt");
    const std::string full = ReadAll(root / "full.log");
    std::ifstream in(root / "s.json");
    const auto summary = nlohmann::json::parse(in);
    const int shots = summary["game"]["shots"];
    EXPECT_GE(shots, 10);
    EXPECT_EQ(console, "") << "the default console shows warnings and errors only";
    // The full log keeps the informational lines...
    EXPECT_EQ(CountLines(full, "IsThrow"), shots);
    // ...and the pins' motion once each time they start moving, not on every frame they move
    // (it was some 20 lines a throw).
    const int notSleep = CountLines(full, "Pin Not Sleep");
    EXPECT_GE(notSleep, 1);
    EXPECT_LE(notSleep, 3 * shots) << notSleep << " lines for " << shots << " throws";
    fs::remove_all(root);
}

}  // namespace
