/*
 * Runs the program from parsed arguments to exit code: RunApp turns the options, and any recording
 * given as input, into a world configuration, builds the World, picks a windowed or headless host
 * and steps frames until a limit or a quit. Other code plugs in beforehand through
 * RegisterWindowedHost and RegisterWorldSetup, whose lists live in function statics. Order
 * matters: the data folder is chosen and restored before the host starts, setups run before the
 * input script is installed, and the scene loads last. Unusable options return 2, a failed start
 * or summary returns 1.
 */
#include "engine/platform/app.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "engine/core/scene_loader.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_script.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {
// The static lives inside the function so it is built on first use; a registration made during
// static initialisation in another source then still finds it constructed. Setups() does the same.
HostFactory& WindowedFactory() {
    static HostFactory f = nullptr;
    return f;
}
std::vector<WorldSetup>& Setups() {
    static std::vector<WorldSetup> s;
    return s;
}

// Time here is simulated: every frame offers the same dt from the options however long the frame
// really took, so a run goes as fast as the machine allows.
class HeadlessHost final : public Host {
public:
    bool Init(World&, const AppOptions& o, std::string&) override {
        mDt = float(o.dt);
        return true;
    }
    bool BeginFrame(World& world, float& dt) override {
        // Input opens its new frame before the script plays into it. The script is handed the
        // fixed step and its return value is the step the world takes.
        world.input().BeginFrame();
        dt = mDt;
        dt = PlayInputScript(world, dt);
        return true;
    }
    void EndFrame(World& world) override { TakeDueScreenshot(world); }

private:
    float mDt = 1.0f / 60.0f;
};

// Listed by priority: with no scene named in the options, the first one that exists in the assets
// is loaded.
const char* kDefaultScenes[] = {"Title", "Stage100", "SampleCourse", "SampleRender", "Sample"};
}  // namespace

void RegisterWindowedHost(HostFactory f) { WindowedFactory() = f; }
void RegisterWorldSetup(WorldSetup s) { Setups().push_back(s); }
// Setups run in the order they were registered, and see a world whose host is initialised but
// whose scene is not loaded.
void ApplyWorldSetups(World& world, const AppOptions& options) {
    for (auto s : Setups()) s(world, options);
}

// Only the first preferred locale counts: a list of "fr" then "ja" gives Other, not Japanese. No
// list, or an entry without a language, gives English.
static SystemLanguage SystemLanguageFromLocale() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    SystemLanguage lang = SystemLanguage::English;
    if (locales) {
        if (locales[0].language && std::string(locales[0].language) == "ja") lang = SystemLanguage::Japanese;
        else if (locales[0].language && std::string(locales[0].language) != "en") lang = SystemLanguage::Other;
        SDL_free(locales);
    }
    return lang;
}

// SDL returns the path with a trailing separator and hands over ownership, hence the copy before
// the free. An empty result means no folder is available, which RunApp reports while letting the
// run go on.
static std::string DefaultDataDir() {
    char* p = SDL_GetPrefPath("", "strike-isles");
    if (!p) return "";
    std::string s = p;
    SDL_free(p);
    return s;
}

// An installed game keeps its data beside the executable (<prefix>/bin and
// <prefix>/share/strike-isles), so it runs from any folder; a build runs on the build's folders.
static std::vector<std::filesystem::path> InstalledAssetRoots() {
    // An executable in /opt/x/bin/ looks in /opt/x/bin/../share/strike-isles, which the canonical
    // form shortens to /opt/x/share/strike-isles. Without an assets folder there, the empty result
    // leaves the roots unset.
    char* base = SDL_GetBasePath();
    if (!base) return {};
    const std::filesystem::path share = std::filesystem::path(base) / ".." / "share" / "strike-isles";
    SDL_free(base);
    std::error_code ec;
    if (!std::filesystem::is_directory(share / "assets", ec)) return {};
    const auto root = std::filesystem::weakly_canonical(share, ec);
    return {root / "assets", root / "generated-assets"};
}

static uint32_t ClockSeed() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Nearby tick counts differ mostly in their low bits; the multiplication carries those
    // differences upwards, and the shift keeps the upper half.
    const auto mixed = uint64_t(ticks) * 0x9E3779B97F4A7C15ull;
    return uint32_t(mixed >> 32) ^ uint32_t(std::random_device{}());
}

// Creates the missing folders of `dir`, each private to the user, as the platform's own per-user
// folder is; folders that exist are left as they are.
static bool CreatePrivateFolders(const std::filesystem::path& dir) {
    std::filesystem::path path;
    for (const auto& part : dir) {
        path /= part;
        // The root needs no creating, and a trailing slash yields an empty last part: "/a/b/"
        // makes only /a and /a/b.
        if (part.empty() || part == "/") continue;
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    std::error_code ec;
    // EEXIST is also reported when a plain file has the name, so the final check is what proves
    // the result is a folder.
    return std::filesystem::is_directory(dir, ec);
}

// The summary is written at the end of a run that may take minutes: find out at the start that it
// can be (its temporary file is created and removed again).
static bool CanWriteSummary(const std::string& path, std::string& why) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        why = "it is a folder";
        return false;
    }
    // The same temporary name WriteSummary uses, so the probe exercises the real location. Opening
    // in append mode keeps the contents of a file already there, and such a file is not removed
    // afterwards.
    const std::string tmp = path + ".tmp";
    bool existed = std::filesystem::exists(tmp, ec);
    {
        std::ofstream out(tmp, std::ios::app);
        if (!out) {
            why = std::strerror(errno);
            return false;
        }
    }
    if (!existed) std::filesystem::remove(tmp, ec);
    return true;
}

static bool WriteSummary(const std::string& path, World& world, const std::string& scene, long frames,
                         double wallSeconds, uint32_t seed) {
    Json j;
    // The run may have moved on to another scene, so the active one is preferred; the scene it
    // started with is the fallback.
    j["scene"] = world.activeSceneName().empty() ? scene : world.activeSceneName();
    j["seed"] = seed;
    j["frames"] = frames;
    j["gameSeconds"] = world.time().time;
    j["errors"] = world.log().ErrorCount();
    j["warnings"] = world.log().WarningCount();
    auto* s = world.Get<RunSummary>();
    j["game"] = s ? s->game : Json::object();
    // Starts from what the game collected, then sets the three keys measured here, which replace
    // entries of the same name.
    Json perf = s ? s->perf : Json::object();
    perf["frames"] = frames;
    perf["wallSeconds"] = wallSeconds;
    perf["gameSeconds"] = world.time().time;
    j["perf"] = perf;
    // The text goes to a temporary file that is closed at the end of the block and then renamed
    // over the target, so an earlier summary stays intact if writing is found to fail.
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) return false;
        out << j.dump(2) << "\n";
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

int RunApp(const std::vector<std::string>& args) {
    std::string error;
    bool help = false;
    auto parsed = ParseAppOptions(args, error, help);
    if (!parsed) {
        std::fprintf(stderr, "strike-isles: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (help) {
        std::fputs(AppUsage().c_str(), stdout);
        return 0;
    }
    AppOptions o = *parsed;

    WorldConfig cfg;
    cfg.assetRoots = InstalledAssetRoots();
    if (!o.assetsDir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(o.assetsDir, ec)) {
            std::fprintf(stderr, "strike-isles: --assets: '%s' is not a folder\n", o.assetsDir.c_str());
            return 2;
        }
        // Relies on InstalledAssetRoots putting the generated folder last. --assets replaces only
        // the main root; generated assets still come from the installation, or from the build's
        // folder when there is none.
        const std::filesystem::path generated =
            cfg.assetRoots.empty() ? std::filesystem::path(STRIKE_GENERATED_ASSETS) : cfg.assetRoots.back();
        cfg.assetRoots = {std::filesystem::path(o.assetsDir), generated};
    }
    // A recording plays its run again: the seed, the clock and the saves it was made with.
    RecordingStart recording;
    if (!o.inputScript.empty() && !ReadRecordingStart(o.inputScript, recording, error)) {
        std::fprintf(stderr, "strike-isles: --input: %s\n", error.c_str());
        return 2;
    }
    // A seed given in the options wins over the recorded one.
    if (!o.seed && recording.seed) o.seed = recording.seed;
    if (o.seed) {
        cfg.seed = *o.seed;
        // A seed alone fixes the clock only in headless runs; a recording that carries a clock
        // start fixes it in a window too.
        cfg.fixedClock = o.headless || recording.clockStart.has_value();
        if (recording.clockStart) cfg.fixedClockStartMillis = *recording.clockStart;
    } else {
        // Each launch plays differently; the seed is logged and summarised so a run can be repeated.
        cfg.seed = ClockSeed();
    }
    if (!o.summary.empty()) {
        std::string why;
        if (!CanWriteSummary(o.summary, why)) {
            std::fprintf(stderr, "strike-isles: --summary: cannot write '%s': %s\n", o.summary.c_str(), why.c_str());
            return 2;
        }
    }
    if (!o.record.empty()) {
        std::string why;
        if (!CanWriteSummary(o.record, why)) {
            std::fprintf(stderr, "strike-isles: --record: cannot write '%s': %s\n", o.record.c_str(), why.c_str());
            return 2;
        }
    }
    World world(cfg);
    if (!o.scene.empty() && !world.assets().Exists("Scenes/" + o.scene, {".json"})) {
        std::fprintf(stderr, "strike-isles: --scene: there is no scene '%s'\n", o.scene.c_str());
        return 2;
    }
    LogLevel level = LogLevel::Warning;
    ParseLogLevel(o.logLevel, level);
    world.log().SetStderrLevel(level);
    world.log().Info("random seed " + std::to_string(cfg.seed));
    if (!o.logFile.empty() && !world.log().OpenFile(o.logFile)) {
        std::fprintf(stderr, "strike-isles: --log: cannot write '%s'\n", o.logFile.c_str());
        return 2;
    }

    auto& pf = world.platform();
    // Any name other than the two phones means Desktop. Likewise, any language other than "ja" or
    // "en" falls back to the system locale.
    pf.kind = o.platform == "android" ? PlatformKind::Android : o.platform == "ios" ? PlatformKind::IOS : PlatformKind::Desktop;
    pf.language = o.lang == "ja"   ? SystemLanguage::Japanese
                  : o.lang == "en" ? SystemLanguage::English
                                   : SystemLanguageFromLocale();
    pf.screenWidth = o.windowWidth;
    pf.screenHeight = o.windowHeight;
    world.input().mouseMakesTouches = pf.IsMobile();
    if (!o.dataDir.empty()) {
        if (!CreatePrivateFolders(o.dataDir)) {
            std::fprintf(stderr, "strike-isles: --data-dir: cannot use '%s'\n", o.dataDir.c_str());
            return 2;
        }
        // Both branches leave a trailing slash, so file names can be appended directly.
        pf.dataDirectory = o.dataDir.back() == '/' ? o.dataDir : o.dataDir + "/";
    } else {
        pf.dataDirectory = DefaultDataDir();
        if (pf.dataDirectory.empty())
            std::fprintf(stderr, "strike-isles: no per-user data folder (is HOME set?): progress is not saved; "
                                 "--data-dir DIR names one\n");
    }
    // Must follow the choice of data folder and precede the scene load, so the game starts from
    // the recording's saves.
    if (!recording.dataFiles.is_null() && !RestoreDataFiles(recording.dataFiles, pf.dataDirectory, error)) {
        std::fprintf(stderr, "strike-isles: --input: %s\n", error.c_str());
        return 2;
    }
    pf.openUrl = [&world](const std::string& url) {
        world.log().Info("open url: " + url);
        return SDL_OpenURL(url.c_str()) == 0;
    };
    pf.quit = [&world] { world.RequestQuit(); };
    world.Add(std::make_unique<RunSummary>()).wanted = !o.summary.empty();

    std::unique_ptr<Host> host;
    if (o.headless || !WindowedFactory()) {
        if (!o.headless) world.log().Warning("no window support in this build; running headless");
        host = std::make_unique<HeadlessHost>();
    } else {
        host = WindowedFactory()();
    }
    if (!host->Init(world, o, error)) {
        std::fprintf(stderr, "strike-isles: %s\n", error.c_str());
        return 1;
    }
    ApplyWorldSetups(world, o);
    if (!o.inputScript.empty() && !InstallInputScript(world, o.inputScript, error)) {
        std::fprintf(stderr, "strike-isles: --input: %s\n", error.c_str());
        return 2;
    }

    // Every run keeps its input (the game writes a stage's worth into the data folder); --record
    // writes all of it at exit.
    InputRecorder& recorder = InstallInputRecorder(world, cfg.seed);
    // Taken after any restore and before the scene loads, so it holds the saves this run starts
    // from.
    recorder.SnapshotDataFolder(pf.dataDirectory);

    std::string scene = o.scene;
    if (scene.empty()) {
        for (const char* s : kDefaultScenes)
            if (world.assets().Exists(std::string("Scenes/") + s, {".json"})) {
                scene = s;
                break;
            }
    }
    if (scene.empty() || !world.LoadSceneNow(scene)) {
        std::fprintf(stderr, "strike-isles: cannot load scene '%s'\n", scene.c_str());
        return 1;
    }
    // The dump shows the scene as loaded, before any step, and leaves without entering the frame
    // loop.
    if (o.dumpScene) {
        Json dump;
        dump["scene"] = scene;
        dump["objects"] = Json::array();
        WriteContext wc;
        for (auto* r : world.RootObjects()) dump["objects"].push_back(SceneLoader::Serialize(*r, wc));
        std::cout << dump.dump(2) << std::endl;
        return 0;
    }

    // A recording played headless ends with it.
    if (auto* script = world.Get<InputScriptPlayer>();
        script && script->IsRecording() && o.headless && !o.frames && !o.seconds && script->RecordedFrames() > 0)
        o.frames = script->RecordedFrames();
    auto wallStart = std::chrono::steady_clock::now();
    long frames = 0;
    const double maxHeadlessSeconds = 3600.0;  // a headless run with no limit still ends
    for (;;) {
        if (o.frames && frames >= *o.frames) break;
        // Summed steps can land a hair under the limit; the slack stops that from costing an extra
        // frame.
        if (o.seconds && world.time().time >= *o.seconds - 1e-9) break;
        if (o.headless && !o.frames && !o.seconds && world.time().time >= maxHeadlessSeconds) break;
        if (world.QuitRequested()) break;
        float dt = 0;
        // A host that returns false ends the run at once: that frame is neither stepped nor
        // counted.
        if (!host->BeginFrame(world, dt)) break;
        world.Step(dt);
        host->EndFrame(world);
        ++frames;
    }
    // Every way out (window closed, a quit from the menus, the run's limit) lets the game keep
    // what it has, as phones do when an app goes to the background.
    world.NotifyApplicationQuit();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (!o.record.empty()) {
        std::string why;
        if (recorder.Write(o.record, why))
            world.log().Infof("input recorded: {} ({} frames)", o.record, frames);
        else
            std::fprintf(stderr, "strike-isles: --record: %s\n", why.c_str());
    }
    if (!o.summary.empty() && !WriteSummary(o.summary, world, scene, frames, wall, cfg.seed)) {
        std::fprintf(stderr, "strike-isles: --summary: cannot write '%s'\n", o.summary.c_str());
        return 1;
    }
    // The host was initialised with the world, so it is destroyed explicitly while the world still
    // exists.
    host.reset();
    return 0;
}

}  // namespace engine
