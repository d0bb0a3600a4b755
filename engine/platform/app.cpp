#include "engine/platform/app.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "engine/core/scene_loader.h"
#include "engine/input/input_script.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {
HostFactory& WindowedFactory() {
    static HostFactory f = nullptr;
    return f;
}
std::vector<WorldSetup>& Setups() {
    static std::vector<WorldSetup> s;
    return s;
}

bool ParseLong(const std::string& s, long& out) {
    try {
        size_t pos = 0;
        long v = std::stol(s, &pos);
        if (pos != s.size()) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}
bool ParseDouble(const std::string& s, double& out) {
    try {
        size_t pos = 0;
        double v = std::stod(s, &pos);
        if (pos != s.size() || !std::isfinite(v)) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

class HeadlessHost final : public Host {
public:
    bool Init(World&, const AppOptions& o, std::string&) override {
        mDt = float(o.dt);
        return true;
    }
    bool BeginFrame(World& world, float& dt) override {
        world.input().BeginFrame();
        dt = mDt;
        PlayInputScript(world, dt);
        return true;
    }
    void EndFrame(World& world) override { TakeDueScreenshot(world); }

private:
    float mDt = 1.0f / 60.0f;
};

const char* kDefaultScenes[] = {"Title", "Stage100", "SampleCourse", "SampleRender", "Sample"};
}  // namespace

void RegisterWindowedHost(HostFactory f) { WindowedFactory() = f; }
void RegisterWorldSetup(WorldSetup s) { Setups().push_back(s); }
void ApplyWorldSetups(World& world, const AppOptions& options) {
    for (auto s : Setups()) s(world, options);
}

std::string AppUsage() {
    return "usage: strike-isles [options]\n"
           "  --headless               no window, null audio, fixed frame time\n"
           "  --scene NAME             scene to start (default: the title, else the first course or a sample)\n"
           "  --frames N               frames to run, then exit\n"
           "  --seconds S              game seconds to run, then exit\n"
           "  --dt S                   headless frame time (default 1/60)\n"
           "  --seed N                 seed the random generator and pin the wall clock\n"
           "  --lang ja|en             language (default: the system's)\n"
           "  --platform desktop|android|ios   platform to emulate\n"
           "  --data-dir DIR           where saves go (default: the per-user data folder)\n"
           "  --assets DIR             asset folder (default: the built-in assets)\n"
           "  --input FILE             scripted input (JSON)\n"
           "  --bot                    let the bot play\n"
           "  --bot-skill X            bot skill 0..1\n"
           "  --bot-courses N          stages the bot plays, choosing from the menus, before it quits (default 1)\n"
           "  --bot-skip-tutorial      the bot skips the tutorial's explanations\n"
           "  --screenshot FILE        write a PNG of one frame\n"
           "  --screenshot-frame N     which frame (default 1)\n"
           "  --summary FILE           write a JSON summary at exit\n"
           "  --log-level LEVEL        debug|info|warning|error|none (default info)\n"
           "  --log FILE               also write the log to FILE\n"
           "  --window WxH             window size (default 540x960)\n"
           "  --fullscreen             start fullscreen (F11 or Alt+Enter toggles)\n"
           "  --fps N                  window frame cap (default: the display's refresh rate, 0: uncapped)\n"
           "  --dump-scene             print the loaded scene as JSON and exit\n"
           "  --help                   this text\n";
}

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error, bool& help) {
    AppOptions o;
    help = false;
    auto need = [&](size_t& i, std::string& v) {
        if (i + 1 >= args.size()) {
            error = "option " + args[i] + " needs a value";
            return false;
        }
        v = args[++i];
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--dump-scene") {
            o.dumpScene = true;
        } else if (a == "--scene") {
            if (!need(i, v)) return std::nullopt;
            if (!Assets::IsSafePath(v)) { error = "--scene: '" + v + "' is not a scene name"; return std::nullopt; }
            o.scene = v;
        } else if (a == "--frames") {
            long n;
            if (!need(i, v)) return std::nullopt;
            if (!ParseLong(v, n) || n < 0) { error = "--frames: '" + v + "' is not a frame count"; return std::nullopt; }
            o.frames = n;
        } else if (a == "--seconds") {
            double s;
            if (!need(i, v)) return std::nullopt;
            if (!ParseDouble(v, s) || s < 0) { error = "--seconds: '" + v + "' is not a duration"; return std::nullopt; }
            o.seconds = s;
        } else if (a == "--dt") {
            double s;
            if (!need(i, v)) return std::nullopt;
            if (!ParseDouble(v, s) || s <= 0 || s > 1) { error = "--dt: '" + v + "' must be in (0, 1]"; return std::nullopt; }
            o.dt = s;
        } else if (a == "--seed") {
            long n;
            if (!need(i, v)) return std::nullopt;
            if (!ParseLong(v, n) || n < 0 || n > 0xFFFFFFFFL) { error = "--seed: '" + v + "' is not a seed"; return std::nullopt; }
            o.seed = uint32_t(n);
        } else if (a == "--lang") {
            if (!need(i, v)) return std::nullopt;
            if (v != "ja" && v != "en") { error = "--lang: '" + v + "' must be ja or en"; return std::nullopt; }
            o.lang = v;
        } else if (a == "--platform") {
            if (!need(i, v)) return std::nullopt;
            if (v != "desktop" && v != "android" && v != "ios") { error = "--platform: '" + v + "' must be desktop, android or ios"; return std::nullopt; }
            o.platform = v;
        } else if (a == "--data-dir") {
            if (!need(i, v)) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--assets") {
            if (!need(i, v)) return std::nullopt;
            o.assetsDir = v;
        } else if (a == "--input") {
            if (!need(i, v)) return std::nullopt;
            o.inputScript = v;
        } else if (a == "--fps") {
            double f;
            if (!need(i, v)) return std::nullopt;
            if (!ParseDouble(v, f) || (f != 0 && (f < 1 || f > 1000))) { error = "--fps: '" + v + "' must be 0 (uncapped) or 1 to 1000"; return std::nullopt; }
            o.fps = f;
        } else if (a == "--bot-skip-tutorial") {
            o.botSkipTutorial = true;
        } else if (a == "--bot-skill") {
            double s;
            if (!need(i, v)) return std::nullopt;
            if (!ParseDouble(v, s) || s < 0 || s > 1) { error = "--bot-skill: '" + v + "' must be in 0..1"; return std::nullopt; }
            o.botSkill = s;
        } else if (a == "--bot-courses") {
            long n;
            if (!need(i, v)) return std::nullopt;
            if (!ParseLong(v, n) || n < 1 || n > 1000) { error = "--bot-courses: '" + v + "' must be 1..1000"; return std::nullopt; }
            o.botCourses = int(n);
        } else if (a == "--screenshot") {
            if (!need(i, v)) return std::nullopt;
            o.screenshot = v;
        } else if (a == "--screenshot-frame") {
            long n;
            if (!need(i, v)) return std::nullopt;
            if (!ParseLong(v, n) || n < 1) { error = "--screenshot-frame: '" + v + "' is not a frame number"; return std::nullopt; }
            o.screenshotFrame = n;
        } else if (a == "--summary") {
            if (!need(i, v)) return std::nullopt;
            o.summary = v;
        } else if (a == "--log-level") {
            LogLevel l;
            if (!need(i, v)) return std::nullopt;
            if (!ParseLogLevel(v, l)) { error = "--log-level: '" + v + "' must be debug, info, warning, error or none"; return std::nullopt; }
            o.logLevel = v;
        } else if (a == "--log") {
            if (!need(i, v)) return std::nullopt;
            o.logFile = v;
        } else if (a == "--window") {
            if (!need(i, v)) return std::nullopt;
            long w, h;
            size_t x = v.find('x');
            if (x == std::string::npos || !ParseLong(v.substr(0, x), w) || !ParseLong(v.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 16384 || h > 16384) {
                error = "--window: '" + v + "' must be WIDTHxHEIGHT";
                return std::nullopt;
            }
            o.windowWidth = int(w);
            o.windowHeight = int(h);
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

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
    const auto mixed = uint64_t(ticks) * 0x9E3779B97F4A7C15ull;
    return uint32_t(mixed >> 32) ^ uint32_t(std::random_device{}());
}

// Creates the missing folders of `dir`, each private to the user, as the platform's own per-user
// folder is; folders that exist are left as they are.
static bool CreatePrivateFolders(const std::filesystem::path& dir) {
    std::filesystem::path path;
    for (const auto& part : dir) {
        path /= part;
        if (part.empty() || part == "/") continue;
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    std::error_code ec;
    return std::filesystem::is_directory(dir, ec);
}

static bool WriteSummary(const std::string& path, World& world, const std::string& scene, long frames,
                         double wallSeconds, uint32_t seed) {
    Json j;
    j["scene"] = world.activeSceneName().empty() ? scene : world.activeSceneName();
    j["seed"] = seed;
    j["frames"] = frames;
    j["gameSeconds"] = world.time().time;
    j["errors"] = world.log().ErrorCount();
    j["warnings"] = world.log().WarningCount();
    auto* s = world.Get<RunSummary>();
    j["game"] = s ? s->game : Json::object();
    Json perf = s ? s->perf : Json::object();
    perf["frames"] = frames;
    perf["wallSeconds"] = wallSeconds;
    perf["gameSeconds"] = world.time().time;
    j["perf"] = perf;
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
        const std::filesystem::path generated =
            cfg.assetRoots.empty() ? std::filesystem::path(STRIKE_GENERATED_ASSETS) : cfg.assetRoots.back();
        cfg.assetRoots = {std::filesystem::path(o.assetsDir), generated};
    }
    if (o.seed) {
        cfg.seed = *o.seed;
        cfg.fixedClock = o.headless;
    } else {
        // Each launch plays differently; the seed is logged and summarised so a run can be repeated.
        cfg.seed = ClockSeed();
    }
    World world(cfg);
    LogLevel level = LogLevel::Info;
    ParseLogLevel(o.logLevel, level);
    world.log().SetStderrLevel(level);
    world.log().Info("random seed " + std::to_string(cfg.seed));
    if (!o.logFile.empty() && !world.log().OpenFile(o.logFile)) {
        std::fprintf(stderr, "strike-isles: --log: cannot write '%s'\n", o.logFile.c_str());
        return 2;
    }

    auto& pf = world.platform();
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
        pf.dataDirectory = o.dataDir.back() == '/' ? o.dataDir : o.dataDir + "/";
    } else {
        pf.dataDirectory = DefaultDataDir();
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
    if (o.dumpScene) {
        Json dump;
        dump["scene"] = scene;
        dump["objects"] = Json::array();
        WriteContext wc;
        for (auto* r : world.RootObjects()) dump["objects"].push_back(SceneLoader::Serialize(*r, wc));
        std::cout << dump.dump(2) << std::endl;
        return 0;
    }

    auto wallStart = std::chrono::steady_clock::now();
    long frames = 0;
    const double maxHeadlessSeconds = 3600.0;  // a headless run with no limit still ends
    for (;;) {
        if (o.frames && frames >= *o.frames) break;
        if (o.seconds && world.time().time >= *o.seconds - 1e-9) break;
        if (o.headless && !o.frames && !o.seconds && world.time().time >= maxHeadlessSeconds) break;
        if (world.QuitRequested()) break;
        float dt = 0;
        if (!host->BeginFrame(world, dt)) break;
        world.Step(dt);
        host->EndFrame(world);
        ++frames;
    }
    // Every way out (window closed, a quit from the menus, the run's limit) lets the game keep
    // what it has, as phones do when an app goes to the background.
    world.NotifyApplicationQuit();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (!o.summary.empty() && !WriteSummary(o.summary, world, scene, frames, wall, cfg.seed)) {
        std::fprintf(stderr, "strike-isles: --summary: cannot write '%s'\n", o.summary.c_str());
        return 1;
    }
    host.reset();
    return 0;
}

}  // namespace engine
