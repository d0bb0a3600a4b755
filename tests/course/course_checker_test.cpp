// Broken entries of a course list (tests/data/courses laid over the game's assets): a scene without
// its stage record, a record without its scene, star thresholds out of order, a record whose mission
// is not the list's. The course checker reports each by name and fails; the game, given the same
// list, logs each entry it keeps locked and, loading the stage, the thresholds it had to sort.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class CourseChecker : public ::testing::Test {
  protected:
    void SetUp() override {
        mRoot = fs::temp_directory_path() / ("course_checker_" + std::to_string(::getpid()));
        fs::remove_all(mRoot);
        fs::create_directories(mRoot);
        fs::copy(STRIKE_SOURCE_ASSETS, Assets(), fs::copy_options::recursive);
        fs::copy(fs::path(STRIKE_TEST_DATA) / "courses", Assets(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The course with the bad thresholds is a real course, so the game loads its record.
        fs::copy_file(Assets() / "Scenes" / "Stage100.json", Assets() / "Scenes" / "Stage196.json",
                      fs::copy_options::overwrite_existing);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(mRoot, ec);
    }
    fs::path Assets() const { return mRoot / "assets"; }

    // Runs a command; its output (stdout and stderr) and exit status.
    static std::string Run(const std::string& cmd, int& status) {
        std::string out;
        FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
        if (!p) {
            status = -1;
            return out;
        }
        std::array<char, 4096> buf{};
        while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
        const int rc = ::pclose(p);
        status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        return out;
    }
    // The whole log of a short headless run of the game on the fixture's assets.
    std::string GameLog(const std::string& scene) {
        const fs::path log = mRoot / (scene + ".log");
        int status = 0;
        Run(std::string(STRIKE_EXECUTABLE) + " --headless --scene " + scene + " --seconds 2 --log-level none" +
                " --assets " + Assets().string() + " --data-dir " + (mRoot / "data").string() + " --log " + log.string(),
            status);
        EXPECT_EQ(status, 0) << scene;
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path mRoot;
};

TEST_F(CourseChecker, NamesEachBrokenEntryAndFails) {
    const fs::path tool = fs::path(STRIKE_SOURCE_ASSETS).parent_path() / "tools" / "check-courses";
    int status = 0;
    const std::string out = Run("python3 " + tool.string() + " --static --assets " + Assets().string() +
                                    " --exe " + STRIKE_EXECUTABLE,
                                status);
    EXPECT_EQ(status, 1) << out;
    for (const char* line : {
             "FAIL: Flat 2 (Stage197): the stage record Stage/StageInfo197.json is missing",
             "FAIL: Flat 3 (Stage198): the scene Scenes/Stage198.json is missing",
             "FAIL: Flat 4 (Stage196): Stage/StageInfo196.json: field '_ResultFrameLimit' [150, 200, 100]: "
             "star thresholds out of order",
             "FAIL: Flat 5 (Stage195): the course list's mission differs from Stage/StageInfo195.json's: 'limitType' "
             "Frame in the list, Time in the record, 'clearType' Score in the list, Pin in the record, 'limitNum' 10 in "
             "the list, 60 in the record, 'clearNum' 100 in the list, 30 in the record",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // The sound first course is not reported, and each broken one once.
    EXPECT_EQ(out.find("FAIL: Flat 1 "), std::string::npos) << out;
    EXPECT_NE(out.find("5 courses checked, 0 played, 4 failed checks"), std::string::npos) << out;
}

TEST_F(CourseChecker, TheGameLogsTheSameEntriesAndKeepsThemLocked) {
    const std::string select = GameLog("StageSelect");
    for (const char* line : {
             "Data/CourseSelectInfo.json: class Flat, course 1: field 'sceneNum': '197' has no stage record "
             "Stage/StageInfo197.json; the course stays locked",
             "Data/CourseSelectInfo.json: class Flat, course 2: field 'sceneNum': '198' names no scene Stage198; the "
             "course stays locked",
         })
        EXPECT_NE(select.find(line), std::string::npos) << line << "\n" << select;
    EXPECT_EQ(select.find("'100'"), std::string::npos) << select;

    const std::string stage = GameLog("Stage196");
    EXPECT_NE(stage.find("Stage/StageInfo196.json: field '_ResultFrameLimit': star thresholds [150, 200, 100] are "
                         "out of order (three stars must ask the most); using [200, 150, 100]"),
              std::string::npos)
        << stage;
}

}  // namespace
