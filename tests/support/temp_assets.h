/*
 * Gives a test a directory of its own under the system temp path, named from a label, the process
 * id and a running counter, so that parallel processes and several objects in one process do not
 * share it.
 */
#pragma once
// A temporary asset folder that a test writes files into; removed when the test ends.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

class TempAssets {
public:
    explicit TempAssets(const std::string& label = "assets") {
        mDir = std::filesystem::temp_directory_path() /
               ("strike-" + label + "-" + std::to_string(::getpid()) + "-" + std::to_string(sCounter++));
        std::filesystem::create_directories(mDir);
    }
    ~TempAssets() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    void Write(const std::string& rel, const std::string& text) {
        auto p = mDir / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    const std::filesystem::path& dir() const { return mDir; }

private:
    std::filesystem::path mDir;
    static inline int sCounter = 0;
};

}  // namespace testsupport
