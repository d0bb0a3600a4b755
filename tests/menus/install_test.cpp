// cmake --install gives a game that runs from anywhere: the executable, its data, the desktop
// entry naming the installed executable, and the icons, under a scratch prefix; the installed game
// started from another folder opens on the title with no errors.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {
namespace fs = std::filesystem;
}

TEST(Install, TheInstalledGameStartsFromItsDesktopEntryInAnyFolder) {
    const fs::path build = fs::path(STRIKE_EXECUTABLE).parent_path().parent_path();
    const fs::path root = fs::temp_directory_path() / ("strike-install-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path prefix = root / "prefix";
    const std::string install = "cmake --install " + build.string() + " --prefix " + prefix.string() + " >" +
                                (root / "install.log").string() + " 2>&1";
    fs::create_directories(root);
    ASSERT_EQ(std::system(install.c_str()), 0) << install;

    const fs::path exe = prefix / "bin" / "strike-isles";
    ASSERT_TRUE(fs::exists(exe));
    EXPECT_TRUE(fs::exists(prefix / "share/strike-isles/assets/Scenes/Title.json"));
    EXPECT_TRUE(fs::exists(prefix / "share/strike-isles/generated-assets/Gui/Atlas/CourseThumbs.png"));
    for (const char* size : {"48x48", "128x128", "256x256"})
        EXPECT_TRUE(fs::exists(prefix / "share/icons/hicolor" / size / "apps/strike-isles.png")) << size;

    // The entry starts the installed executable by its full path, with the installed icon's name.
    std::ifstream entryFile(prefix / "share/applications/strike-isles.desktop");
    ASSERT_TRUE(entryFile.good());
    std::stringstream entry;
    entry << entryFile.rdbuf();
    EXPECT_NE(entry.str().find("[Desktop Entry]"), std::string::npos);
    EXPECT_NE(entry.str().find("Exec=" + exe.string() + "\n"), std::string::npos) << entry.str();
    EXPECT_NE(entry.str().find("Icon=strike-isles\n"), std::string::npos);

    // Run as the entry would, from a folder that has nothing of the game.
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path summary = root / "summary.json";
    const std::string run = "cd " + elsewhere.string() + " && " + exe.string() + " --headless --frames 30 --data-dir " +
                            (root / "data").string() + " --summary " + summary.string() + " --log-level none";
    ASSERT_EQ(std::system(run.c_str()), 0) << run;
    std::ifstream in(summary);
    ASSERT_TRUE(in.good());
    const auto s = nlohmann::json::parse(in);
    EXPECT_EQ(s["scene"], "Title");
    EXPECT_EQ(s["errors"], 0);
    std::error_code ec;
    fs::remove_all(root, ec);
}
