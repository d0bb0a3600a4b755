#pragma once
// A scratch copy of the built-in assets whose first course is cut to two frames, for bot games
// the executable plays quickly; removed with the object.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testsupport {

class ShortFirstCourse {
  public:
    // `stars`: the record's _ResultFrameLimit (three, two, one star, unused).
    ShortFirstCourse(const std::string& label, int clearScore, std::vector<int> stars) {
        namespace fs = std::filesystem;
        mRoot = fs::temp_directory_path() / (label + "_" + std::to_string(::getpid()));
        fs::remove_all(mRoot);
        fs::create_directories(mRoot);
        fs::copy(STRIKE_SOURCE_ASSETS, mRoot / "assets", fs::copy_options::recursive);
        const fs::path file = mRoot / "assets" / "Stage" / "StageInfo100.json";
        std::ifstream in(file);
        nlohmann::json record = nlohmann::json::parse(in);
        in.close();
        record["_FrameLimit"] = 2;
        record["_ClearScore"] = clearScore;
        record["_ResultFrameLimit"] = stars;
        std::ofstream(file) << record.dump(1);
    }
    ~ShortFirstCourse() {
        std::error_code ec;
        std::filesystem::remove_all(mRoot, ec);
    }
    ShortFirstCourse(const ShortFirstCourse&) = delete;
    ShortFirstCourse& operator=(const ShortFirstCourse&) = delete;

    const std::filesystem::path& root() const { return mRoot; }
    std::filesystem::path assets() const { return mRoot / "assets"; }

    // Plays Stage100 of these assets headless with `options`, saving into `data` and writing
    // `summary`; `output` is where the log goes. The exit status as std::system gives it.
    int RunHeadless(const std::string& options, const std::filesystem::path& data,
                    const std::filesystem::path& summary,
                    const std::string& output = "--log-level none >/dev/null 2>&1") const {
        const std::string cmd = "SDL_AUDIODRIVER=dummy " + std::string(STRIKE_EXECUTABLE) +
                                " --headless --scene Stage100 --assets " + assets().string() + " --data-dir " +
                                data.string() + " --summary " + summary.string() + " " + options + " " + output;
        return std::system(cmd.c_str());
    }

    // A JSON file the game wrote; an empty object (and a failed expectation) when it is missing.
    static nlohmann::json ReadJson(const std::filesystem::path& file) {
        std::ifstream in(file);
        EXPECT_TRUE(in.good()) << file;
        return in.good() ? nlohmann::json::parse(in) : nlohmann::json::object();
    }

  private:
    std::filesystem::path mRoot;
};

}  // namespace testsupport
