#pragma once
// A scratch folder per test and byte helpers for the save-file tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/save/save_data.h"

namespace savetest {

using Bytes = std::vector<uint8_t>;

class ScratchDir {
  public:
    ScratchDir() {
        mDir = std::filesystem::temp_directory_path() /
               ("strike-save-" + std::to_string(::getpid()) + "-" + std::to_string(sCounter++));
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
    }
    std::string Doc() const { return mDir.string() + "/"; }
    std::string Path(const std::string& name) const { return (mDir / name).string(); }
    const std::filesystem::path& dir() const { return mDir; }

  private:
    std::filesystem::path mDir;
    static inline int sCounter = 0;
};

inline Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& b) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Little-endian builders for hand-written expected files.
inline void Int(Bytes& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
inline void Zeros(Bytes& b, size_t n) {
    b.insert(b.end(), n, 0);
}

inline game::SaveLocation At(const ScratchDir& d) {
    game::SaveLocation loc;
    loc.documentPath = d.Doc();
    return loc;
}

struct QuietLog {
    engine::Log log;
    QuietLog() {
        log.SetCapture(true);
        log.SetStderrLevel(engine::LogLevel::None);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (auto& l : log.Captured()) out.push_back(l.text);
        return out;
    }
};

}  // namespace savetest
