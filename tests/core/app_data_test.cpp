// The folders the executable creates for its save files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Runs the built game through the shell, its output thrown away, then reads the permission bits of
// the folders it had to make on the way to its data folder.
int RunGame(const std::string& args) {
    std::string cmd = std::string(STRIKE_EXECUTABLE) + " " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

mode_t ModeOf(const std::filesystem::path& p) {
    struct stat st;
    // A failed stat gives 0, which matches none of the modes the test expects.
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(AppData, FoldersTheGameCreatesArePrivateAndExistingOnesAreLeftAlone) {
    auto dir = std::filesystem::temp_directory_path() / ("strike-appdata-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Set by hand because the umask has a say in what create_directories leaves.
    std::filesystem::permissions(dir, std::filesystem::perms(0755));
    auto data = dir / "nested" / "saves";
    ASSERT_EQ(RunGame("--headless --scene Sample --frames 2 --data-dir " + data.string()), 0);
    EXPECT_EQ(ModeOf(dir / "nested"), 0700u);
    EXPECT_EQ(ModeOf(data), 0700u);
    EXPECT_EQ(ModeOf(dir), 0755u);
    std::filesystem::remove_all(dir);
}

}  // namespace
