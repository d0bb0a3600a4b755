#pragma once
// What the desktop game service keeps between runs: the profiles, each leaderboard's best score
// per player with its date, and each player's achievement progress. One JSON file in the data
// folder ("game_service.json"), apart from the save files and written as safely as they are
// (temporary file, sync, rename). A file that cannot be understood is set aside under another
// name and reported, never silently replaced.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Log;
}

namespace game {

struct LocalScore {
    int64_t score = 0;
    std::string date;  // "YYYY-MM-DD", local time of the report
};

struct LocalAchievement {
    int steps = 0;         // incremental achievements
    double percent = 0;    // one-shot achievements
    bool unlocked = false;
    std::string date;      // when it unlocked
};

struct LocalServiceData {
    std::string currentProfile;  // the profile the last sign-in opened
    bool signedIn = false;       // still signed in when the game last closed
    std::vector<std::string> profiles;
    std::map<std::string, std::map<std::string, LocalScore>> leaderboards;           // id -> player -> best
    std::map<std::string, std::map<std::string, LocalAchievement>> achievements;     // player -> id -> state
};

enum class StoreLoad { Fresh, Loaded, SetAside, Unreadable };

class LocalServiceStore {
  public:
    static constexpr const char* FileName = "game_service.json";
    static constexpr size_t MaxFileBytes = 4u << 20;

    // `folder` ends with '/'.
    explicit LocalServiceStore(const std::string& folder) : mPath(folder + FileName) {}

    const std::string& Path() const { return mPath; }

    // Fresh: no file yet. Loaded: read. SetAside: the file was damaged and now lies beside as
    // "<name>.damaged[.N]" (data starts empty). Unreadable: it exists but cannot be read; it is
    // left alone and nothing may be written over it.
    StoreLoad Load(LocalServiceData& data, engine::Log& log);
    bool Save(const LocalServiceData& data, engine::Log& log);
    // Reads the file without touching it, whatever its state; false when it cannot be used.
    bool Peek(LocalServiceData& data) const;

  private:
    std::string mPath;
};

// Trims surrounding white space; empty when what is left is not a usable identifier (control
// characters, inner white space, longer than 128 bytes).
std::string CleanServiceId(const std::string& id);

}  // namespace game
