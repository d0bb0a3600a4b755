#pragma once
// The executable's shell: options, the world's services, the first scene, the frame loop
// (headless or windowed) and the run summary.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {

struct AppOptions {
    bool headless = false;
    std::string scene;  // empty: the first of the default scenes that exists
    std::optional<long> frames;
    std::optional<double> seconds;  // game time
    double dt = 1.0 / 60.0;         // headless frame time
    std::optional<uint32_t> seed;
    std::string lang;      // "ja", "en" or empty for the system's
    std::string platform = "desktop";
    std::string dataDir;
    std::string assetsDir;
    std::string inputScript;
    std::string record;  // --record: the run's input is written here at exit
    bool bot = false;
    double botSkill = 0.7;
    int botCourses = 1;  // stages the bot plays before it quits
    bool botSkipTutorial = false;  // the bot presses the tutorial's skip button
    std::string screenshot;
    long screenshotFrame = 1;
    std::string summary;
    std::string logLevel = "warning";  // the console; --log takes every level
    std::string logFile;
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    std::optional<double> fps;  // window frame cap; none: the display's refresh rate, 0: uncapped
    bool dumpScene = false;
};

// Parses argv (the table of options is in app_options.cpp: a new option is one row there and a
// field here); on a bad option fills `error` with a one-line message and returns nullopt.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error, bool& help);
std::string AppUsage();

// Figures a game contributes to the run summary ("game" object) and measured costs ("perf").
class RunSummary : public Service {
public:
    // False when the run writes no summary: contributors whose figures cost work may skip them.
    bool wanted = true;
    Json game = Json::object();
    Json perf = Json::object();
};

// Drives frames: headless (fixed dt) or a window. A windowed host comes from the render module.
class Host {
public:
    virtual ~Host() = default;
    virtual bool Init(World& world, const AppOptions& options, std::string& error) = 0;
    // Polls events and feeds input; false when the run should end. Sets the frame's dt.
    virtual bool BeginFrame(World& world, float& dt) = 0;
    virtual void EndFrame(World& world) = 0;
};

using HostFactory = std::unique_ptr<Host> (*)();
// The render module registers the windowed host here at start-up.
void RegisterWindowedHost(HostFactory factory);

// Hooks other modules add to set a world up for a run (renderer, physics, audio...), called in
// order of registration before the first scene loads.
using WorldSetup = void (*)(World& world, const AppOptions& options);
void RegisterWorldSetup(WorldSetup setup);
void ApplyWorldSetups(World& world, const AppOptions& options);

// Runs the game; returns the process exit status.
int RunApp(const std::vector<std::string>& args);

}  // namespace engine
