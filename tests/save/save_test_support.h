#pragma once
// A scratch folder per test and byte helpers for the save-file tests.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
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

// Runs `saveForever` in a child process and kills it with SIGKILL after `delayUs` microseconds,
// as a phone's system kills a game in the middle of whatever it was writing.
inline void KillWhileSaving(const std::function<void()>& saveForever, useconds_t delayUs) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        for (;;) saveForever();
    }
    ::usleep(delayUs);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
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

// A save state with a value other than the default in every file (seeds 0-3 give four states that
// differ in every file).
inline void Distinctive(game::SaveData& d, int seed) {
    d.systemData.bgmVolume = 10 + seed;
    d.systemData.seVolume = 20 + seed;
    d.playerData.money = 5000 + seed;
    d.playerData.isTutorialPlayed = true;
    d.playerData.playCount = 3 + seed;
    d.playerData.repairCount = 7 + seed;
    d.playerData.totalGoldPinCount = 11 + seed;
    for (int i = 0; i < 64; ++i) {
        d.flatClassInfo[size_t(i)] = {true, (i + seed) % 4};
        d.updownClassInfo[size_t(i)] = {i % 2 == 0, (i + seed + 1) % 4};
        d.specialClassInfo[size_t(i)] = {i % 3 == 0, (i + seed + 2) % 4};
    }
    d.normalBallInfo.life = 10;
    d.powerBallInfo.life = 5 + seed;
    d.aimBallInfo.life = 2 + seed;
    d.lastBallType = game::BallParamType::Aim;
    d.oneClickData.clickCount = 1 + seed;  // 1-4: the counts the promotion link can reach
    for (int i = 0; i < 100; i += 3) d.achievementData.SetUnlockAchievement(i + seed % 3, true);
}

inline Bytes BytesOf(const game::SaveData& d, const std::string& file) {
    if (file == "system.dat") return d.SystemDataBytes();
    if (file == "player.dat") return d.PlayerDataBytes();
    if (file == "stage.dat") return d.StageDataBytes();
    if (file == "ball.dat") return d.BallDataBytes();
    if (file == "click.dat") return d.OneClickDataBytes();
    return d.AchievementDataBytes();
}

inline const std::vector<std::string> kFiles = {"system.dat", "player.dat", "stage.dat",
                                         "ball.dat",   "click.dat",  "achievement.dat"};

}  // namespace savetest
