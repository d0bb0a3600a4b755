#pragma once
// A scratch copy of the built-in assets whose first course is cut to two frames, for bot games
// the executable plays quickly; removed with the object.
#include <unistd.h>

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

  private:
    std::filesystem::path mRoot;
};

}  // namespace testsupport
