#pragma once
// Scripted input: the same touches, mouse and keys a person gives, read from JSON and played
// into the world's Input at the start of the frames they name. Headless runs, tests and the
// bot use it; the windowed host plays it on top of the real events.
//
//   {"events": [
//     {"frame": 10, "type": "touchDown", "id": 0, "position": [270, 480]},   // pixels, y up
//     {"frame": 11, "type": "touchMove", "id": 0, "screen": [0.5, 0.3]},     // fractions of the screen
//     {"time": 0.5, "type": "touchUp", "id": 0, "screen": [0.5, 0.3]},       // game seconds
//     {"frame": 20, "type": "tap", "screen": [0.5, 0.1]},                    // down, up next frame
//     {"frame": 30, "type": "drag", "from": [0.5, 0.2], "to": [0.5, 0.05], "frames": 20, "fractions": true},
//     {"frame": 60, "type": "keyDown", "key": "escape"}, {"frame": 61, "type": "keyUp", "key": "escape"},
//     {"frame": 70, "type": "mouseDown", "position": [10, 10]}, ... "mouseMove", "mouseUp"
//     {"frame": 80, "type": "padConnect"}, {"frame": 90, "type": "padDisconnect"},
//     {"frame": 81, "type": "padDown", "button": "a"}, ... "padUp",
//     {"frame": 82, "type": "padAxis", "axis": "lefty", "value": -1}      // y up, as the screen
//   ]}
//
// "frame" counts from 1 (the first frame of the run); "time" fires at the first frame whose game
// time reaches it. Events due together fire in file order. Touch 0 also moves the primary mouse
// button on desktop (as a touch screen does) and the mouse makes touch 0 on the phones, so one
// script serves every platform.
//
// A recording (InputRecorder: "recorded": true) is played as it was taken: each touch, mouse,
// key and pad call exactly as the devices made it (no mouse for touch 0), the app's pauses, and
// its "frameTimes" replace the frames' durations, so the run repeats. Its "seed" seeds the run.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/core/service.h"

namespace engine {

class World;

struct InputScriptEvent {
    enum class Type {
        TouchDown,
        TouchMove,
        TouchUp,
        Tap,
        Drag,
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp,
        MouseMove,
        PadConnect,
        PadDisconnect,
        PadDown,
        PadUp,
        PadAxis,
        Clear,
        ApplicationPause
    };
    Type type = Type::TouchDown;
    long frame = -1;   // or
    double time = -1;  // game seconds
    int id = 0;
    Vector2 position{0, 0};
    Vector2 to{0, 0};  // drags
    bool fractions = false;
    int frames = 10;  // drags: frames from down to up
    int button = 0;
    std::string key;  // keys; the pad's button or axis
    float value = 0;  // pad axes
    bool paused = false;
};

class InputScriptPlayer : public Service {
  public:
    // False with an error naming the file, the event and the field.
    bool Load(const Json& doc, const std::string& fileLabel, std::string& error);
    bool LoadFile(const std::filesystem::path& file, std::string& error);

    // Call after Input::BeginFrame, before the frame runs: `dt` is the frame's real duration.
    void Apply(World& world, float dt);
    bool Finished() const;
    size_t EventCount() const { return mEvents.size(); }
    bool IsRecording() const { return mRecorded; }
    // The recorded duration of `frame` (from 1); false when the script gives none.
    bool FrameTime(long frame, float& dt) const;
    long RecordedFrames() const { return mFrameTimes.empty() ? 0 : mFrameTimes.back().first; }

  private:
    struct Drag {
        InputScriptEvent e;
        int step = 0;
    };
    void Fire(World& world, const InputScriptEvent& e);
    Vector2 Pixels(World& world, Vector2 p, bool fractions) const;
    void Touch(World& world, int kind, int id, Vector2 pos);
    std::vector<InputScriptEvent> mEvents;
    std::vector<bool> mFired;
    std::vector<Drag> mDrags;
    std::vector<std::pair<int, Vector2>> mPendingUps;  // taps: lifted next frame
    bool mRecorded = false;
    std::vector<std::pair<long, float>> mFrameTimes;  // [last frame of the run, seconds]
};

// A live input source that plays into each frame right after the script, as a person's hands
// would (the game's bot). Install one per world as `world.Add<InputFeed>(...)`.
class InputFeed : public Service {
public:
    // Called after Input::BeginFrame, before the frame runs; `dt` is the frame's real duration.
    virtual void Feed(World& world, float dt) = 0;
};

// The game's own controls: turns keys and the gamepad into the touches its screens read, after
// everything else has fed the frame (and after the recording, which keeps the keys only).
// Install one per world as `world.Add<ControlFeed>(...)`.
class ControlFeed : public Service {
public:
    virtual void Feed(World& world, float dt) = 0;
};

// The app's --input option: loads the script into the world (false and a message on error).
bool InstallInputScript(World& world, const std::string& file, std::string& error);
// Plays the world's script, its input feed and its controls, if it has them, into this frame's
// input, and records the frame when a recorder is installed. Returns the frame's duration: `dt`,
// or a recording's own.
float PlayInputScript(World& world, float dt);

}  // namespace engine
