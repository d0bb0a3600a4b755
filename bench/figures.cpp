// The performance figures of the game in one table, with their goals: headless bot games of the
// first course (speed, frame costs) and, when there is a display, the windowed game at 540 x 960
// (uncapped frame rate, CPU at the frame cap, peak memory, time to the first frame). It runs the
// real executable as a player would and only measures: it exits 0 whatever the figures are, so a
// slow or busy machine fails nothing. `./test --bench` runs it last; docs/performance.md keeps the
// latest table.
//   figures [--quick]      --quick: one run of each instead of several
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// User + system CPU seconds of a running process, from /proc.
std::optional<double> CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    size_t close = text.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(close + 2));
    std::string f;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && (fields >> f); ++i) {
        if (i == 14) utime = std::stod(f);
        if (i == 15) stime = std::stod(f);
    }
    return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

struct Run {
    bool ok = false;
    double wallSeconds = 0;  // spawn to exit
    double peakMB = 0;       // the child's peak resident memory
    double cpuPercent = -1;  // over the sampled stretch, when asked
    Json summary;
    std::string log;
};

// Runs the game with `args` (plus a fresh data folder, summary and log); with `sampleFrom` <
// `sampleTo` (seconds after the start) it also measures the CPU the game uses in that stretch.
Run RunGame(const std::vector<std::string>& args, const fs::path& dir, double sampleFrom = 0,
            double sampleTo = 0) {
    Run r;
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> all = {STRIKE_EXECUTABLE};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {"--data-dir", (dir / "data").string(), "--summary", (dir / "summary.json").string(),
                           "--log", (dir / "log.txt").string(), "--log-level", "none"});
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    auto start = Clock::now();
    int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) return r;
    if (sampleTo > sampleFrom) {
        std::this_thread::sleep_until(start + std::chrono::duration<double>(sampleFrom));
        auto c0 = CpuSeconds(pid);
        auto t0 = Clock::now();
        std::this_thread::sleep_until(start + std::chrono::duration<double>(sampleTo));
        auto c1 = CpuSeconds(pid);
        auto t1 = Clock::now();
        if (c0 && c1) r.cpuPercent = 100.0 * (*c1 - *c0) / Seconds(t0, t1);
    }
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    r.wallSeconds = Seconds(start, Clock::now());
    r.peakMB = double(ru.ru_maxrss) / 1024.0;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream s(dir / "summary.json");
    if (s) r.summary = Json::parse(s, nullptr, false);
    std::ifstream l(dir / "log.txt");
    r.log.assign(std::istreambuf_iterator<char>(l), {});
    if (r.summary.is_discarded()) r.ok = false;
    return r;
}

double Perf(const Run& r, const char* key, const char* sub = nullptr) {
    const Json& p = r.summary.value("perf", Json::object());
    if (!p.contains(key)) return 0;
    const Json& v = sub ? p[key].value(sub, Json()) : p[key];
    return v.is_number() ? v.get<double>() : 0;
}

struct Range {
    std::vector<double> values;
    void Add(double v) { values.push_back(v); }
    bool empty() const { return values.empty(); }
    double lo() const { return *std::min_element(values.begin(), values.end()); }
    double hi() const { return *std::max_element(values.begin(), values.end()); }
    double mean() const {
        double s = 0;
        for (double v : values) s += v;
        return s / double(values.size());
    }
    std::string Text(const char* format) const {
        if (values.empty()) return "—";
        char a[32], b[32];
        std::snprintf(a, sizeof a, format, lo());
        std::snprintf(b, sizeof b, format, hi());
        return std::string(a) == b ? a : std::string(a) + "–" + b;
    }
};

struct Row {
    std::string figure, measured, goal, met;
};

const char* Met(bool ok) {
    return ok ? "yes" : "no";
}

std::string Renderer(const std::string& log) {
    // "window: 540x960 on x11, <renderer>"
    size_t at = log.find("window: ");
    if (at == std::string::npos) return "?";
    size_t comma = log.find(", ", at);
    size_t end = log.find('\n', at);
    if (comma == std::string::npos || comma > end) return "?";
    return log.substr(comma + 2, end - comma - 2);
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = argc > 1 && std::string(argv[1]) == "--quick";
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card needed, same figures
    const fs::path dir = fs::temp_directory_path() / ("strike-figures-" + std::to_string(::getpid()));
    const std::string loadBefore = LoadAverage();
    std::vector<Row> rows;
    std::string notes;

    // Headless: seeded bot games, start-up included in the wall time.
    const int games = quick ? 2 : 5;
    Range ratio, frameUs, physicsUs, scriptsUs, renderUs;
    double gameSum = 0, wallSum = 0;
    for (int seed = 1; seed <= games; ++seed) {
        Run r = RunGame({"--headless", "--scene", "Stage100", "--bot", "--seed", std::to_string(seed)}, dir);
        if (!r.ok) {
            notes += "headless bot game with seed " + std::to_string(seed) + " failed\n";
            continue;
        }
        double game = r.summary.value("gameSeconds", 0.0);
        gameSum += game;
        wallSum += r.wallSeconds;
        ratio.Add(game / r.wallSeconds);
        frameUs.Add(1000 * Perf(r, "frameCpu", "meanMs"));
        physicsUs.Add(1000 * Perf(r, "physics", "meanMs"));
        scriptsUs.Add(1000 * Perf(r, "scripts", "meanMs"));
        renderUs.Add(1000 * Perf(r, "render", "meanMs"));
    }
    if (!ratio.empty()) {
        rows.push_back({"headless bot game, game seconds per wall second (start-up included)",
                        ratio.Text("%.0f") + " ×", "≥ 600 ×", Met(gameSum / wallSum >= 600)});
        rows.push_back({"headless mean frame: physics / scripts / render (all)",
                        physicsUs.Text("%.0f") + " / " + scriptsUs.Text("%.0f") + " / " + renderUs.Text("%.0f") +
                            " (" + frameUs.Text("%.0f") + ") µs",
                        "≤ 25 µs all together", Met(frameUs.mean() <= 25)});
    }

    // Windowed, 540 x 960: only with a display.
    std::string renderer = "none";
    if (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) {
        // A tap a second in closes the course's introduction: the stretch measured is the aiming
        // screen, not the fly-over.
        const fs::path tap = dir.string() + "-tap.input.json";
        std::ofstream(tap) << R"({"events": [)"
                           << R"({"frame": 60, "type": "touchDown", "id": 0, "screen": [0.5, 0.5]},)"
                           << R"({"frame": 62, "type": "touchUp", "id": 0, "screen": [0.5, 0.5]}]})";
        const std::vector<std::string> window = {"--scene", "Stage100", "--window", "540x960", "--input",
                                                 tap.string()};
        auto with = [&](std::vector<std::string> extra) {
            std::vector<std::string> a = window;
            a.insert(a.end(), extra.begin(), extra.end());
            return a;
        };
        const int runs = quick ? 1 : 3;
        Range fps, cpu, cappedFps, peak, first, floor;
        for (int i = 0; i < runs; ++i) {
            Run u = RunGame(with({"--fps", "0", "--seconds", "8"}), dir);
            if (u.ok && Perf(u, "wallSeconds") > 0) {
                fps.Add(Perf(u, "framesPerSecond"));
                peak.Add(u.peakMB);
                renderer = Renderer(u.log);
            }
            Run c = RunGame(with({"--seconds", "10"}), dir, 4.0, 9.0);
            if (c.ok) {
                if (c.cpuPercent >= 0) cpu.Add(c.cpuPercent);
                cappedFps.Add(Perf(c, "framesPerSecond"));
                peak.Add(c.peakMB);
            }
            Run s = RunGame(with({"--frames", "3"}), dir);
            if (s.ok) first.Add(Perf(s, "firstFramePresentedSeconds"));
            // The floor: the game's managers in the same window with nothing to draw, so what
            // is left is the driver's (on a software renderer, most of the peak).
            Run e = RunGame({"--scene", "SystemCheck", "--window", "540x960", "--seconds", "4"}, dir);
            if (e.ok) floor.Add(e.peakMB);
        }
        if (fps.empty() && cpu.empty()) notes += "the windowed game did not run\n";
        rows.push_back({"frames per second, window, aiming, uncapped (--fps 0)", fps.Text("%.0f"), "≥ 67",
                        Met(!fps.empty() && fps.lo() >= 67)});
        rows.push_back({"CPU while idle on the aiming screen at the cap (" + cappedFps.Text("%.0f") + " fps)",
                        cpu.Text("%.0f") + " % of a core", "≤ 100 %", Met(!cpu.empty() && cpu.mean() <= 100)});
        rows.push_back({"peak resident memory, window", peak.Text("%.0f") + " MB", "< 100 MB",
                        Met(!peak.empty() && peak.hi() < 100)});
        rows.push_back({"peak resident memory, window, a scene that draws nothing (SystemCheck)",
                        floor.Text("%.0f") + " MB", "—", "—"});
        rows.push_back({"start-up to first presented frame, window", first.Text("%.2f") + " s", "≤ 0.3 s",
                        Met(!first.empty() && first.mean() <= 0.3)});
        fs::remove(tap);
    } else {
        notes += "no display: the windowed figures were not measured (set DISPLAY)\n";
    }
    fs::remove_all(dir);

    std::printf("\n## Figures\n\n");
    std::printf("| figure | measured | goal | met |\n|---|---|---|---|\n");
    for (const Row& r : rows)
        std::printf("| %s | %s | %s | %s |\n", r.figure.c_str(), r.measured.c_str(), r.goal.c_str(), r.met.c_str());
    std::printf("\nMachine: %ld cores online, load average %s before and %s after; renderer %s.\n",
                sysconf(_SC_NPROCESSORS_ONLN), loadBefore.c_str(), LoadAverage().c_str(), renderer.c_str());
    if (!notes.empty()) std::printf("\n%s", notes.c_str());
    return 0;
}
