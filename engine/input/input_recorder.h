#pragma once
// Records what the devices (and the input script, and the bot's hands) put into the world's
// Input, frame by frame, with each frame's time and the run's seed, as an input script that
// plays the run again exactly (InputScriptPlayer, "recorded": true):
//
//   {"recorded": true, "seed": 17, "clockStart": 1767225600000,
//    "dataFiles": {"player.dat": "<base64>", ...},
//    "frameTimes": [[120, 0.016667], [1, 0.02], ...],
//    "events": [{"frame": 3, "type": "touchDown", "id": 0, "position": [270, 480]}, ...]}
//
// "clockStart" is the wall clock when the recording began (a replay pins its clock there);
// "dataFiles" the files of the data folder then (the saves), so a replay starts from the same
// progress.
// "frameTimes" are runs of [frames, seconds] from the first frame. What the game's own controls
// make of the keys (ControlFeed) is not recorded: playing the keys again makes it again.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/core/service.h"

namespace engine {

class World;

class InputRecorder : public Service {
  public:
    InputRecorder(World& world, uint32_t seed);
    ~InputRecorder() override;

    // ---- from Input's feeding calls ----
    void Touch(int kind, int id, Vector2 pos);  // kind 0 down, 1 move, 2 up
    void MouseMove(Vector2 pos);
    void MouseButton(int button, bool down, Vector2 pos);
    void Key(const std::string& key, bool down);
    void PadConnection(bool connected);
    void PadButton(const std::string& button, bool down);
    void PadAxis(const std::string& axis, float value);
    void Clear();
    // Once per frame, before it runs: the frame's real duration and whether the app is paused
    // (window focus), which the game reacts to as it does to input.
    void Frame(float dt, bool applicationPaused);

    // Keeps the data folder's files as they are now (files over 1 MiB and folders are left out).
    void SnapshotDataFolder(const std::filesystem::path& dir);

    long FrameNumber() const;  // the frame about to run, from 1
    // The recording of frames [fromFrame, toFrame] (toFrame < 0: to the last), renumbered so
    // `fromFrame` is frame 1.
    Json Document(long fromFrame = 1, long toFrame = -1) const;
    // Writes Document(...) to `file` through a temporary file and a rename, so a crash leaves
    // the old file or the new one, never half of one. False and a message on failure.
    bool Write(const std::filesystem::path& file, std::string& error, long fromFrame = 1, long toFrame = -1) const;

  private:
    struct Event {
        long frame = 0;
        std::string type;
        int id = 0;
        Vector2 pos{0, 0};
        std::string name{};
        float value = 0;
        bool flag = false;
    };
    void Add(Event e);
    World& mWorld;
    uint32_t mSeed;
    int64_t mClockStart;
    Json mDataFiles = Json::object();
    std::vector<Event> mEvents;
    std::vector<float> mFrameTimes;  // index = frame - 1
    bool mPaused = false;
};

// The app's --record option: records the world's input from now on.
InputRecorder& InstallInputRecorder(World& world, uint32_t seed);

// What a script file asks of the run before the world exists (a recording: its seed, clock and
// data files). False and an error only for a recording whose header is malformed.
struct RecordingStart {
    std::optional<uint32_t> seed;
    std::optional<int64_t> clockStart;
    Json dataFiles;  // null: none
};
bool ReadRecordingStart(const std::string& file, RecordingStart& out, std::string& error);
// Writes a recording's data files into `dir`. Refuses (false and why) when one is there already:
// a replay never overwrites a player's saves.
bool RestoreDataFiles(const Json& files, const std::filesystem::path& dir, std::string& error);

}  // namespace engine
