// A full 10-frame bot game on the first course, headless, through the app itself: how many times
// faster than real time it runs, where each frame's time goes, and the memory it peaks at.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/app.h"

namespace {

namespace fs = std::filesystem;

void BM_BotGameStage100(benchmark::State& state) {
    // The process id keeps two runs at the same time from sharing a save folder.
    const fs::path dir = fs::temp_directory_path() / ("bench_course_" + std::to_string(::getpid()));
    // Overwritten by each game, so the counters below describe the last one that finished, not an
    // average. It stays null if the first game fails, and the counters are then skipped.
    nlohmann::json last;
    long seed = 7;
    for (auto _ : state) {
        // Clears the previous game's save and summary, so no game starts from another's data. This
        // and the parse below count towards the measured time.
        fs::remove_all(dir);
        const fs::path summary = dir / "summary.json";
        std::vector<std::string> args = {"--headless",  "--scene",
                                         "Stage100",    "--bot",
                                         "--seed",      std::to_string(seed),
                                         "--data-dir",  (dir / "save").string(),
                                         "--summary",   summary.string(),
                                         "--log-level", "none"};
        if (engine::RunApp(args) != 0) {
            state.SkipWithError("the game did not run");
            break;
        }
        std::ifstream in(summary);
        last = nlohmann::json::parse(in);
        // The three iterations play seeds 7, 8 and 9.
        ++seed;
    }
    if (last.is_object()) {
        const auto& p = last["perf"];
        const double wall = p["wallSeconds"].get<double>(), game = p["gameSeconds"].get<double>();
        state.counters["gameSeconds"] = game;
        state.counters["wallSeconds"] = wall;
        // 300 game seconds in 10 wall seconds give 30; a zero wall time gives 0 instead of a
        // division by zero.
        state.counters["realTimeRatio"] = wall > 0 ? game / wall : 0;
        state.counters["frames"] = double(p["frames"].get<long>());
        state.counters["frameMeanMs"] = p["frameCpu"]["meanMs"].get<double>();
        state.counters["frameWorstMs"] = p["frameCpu"]["worstMs"].get<double>();
        state.counters["physicsMeanMs"] = p["physics"]["meanMs"].get<double>();
        state.counters["scriptsMeanMs"] = p["scripts"]["meanMs"].get<double>();
        state.counters["renderMeanMs"] = p["render"]["meanMs"].get<double>();
        state.counters["score"] = last["game"]["score"].get<double>();
    }
    rusage ru{};
    // The peak belongs to the whole process, so it covers all the games together. Linux reports it
    // in kilobytes: 512000 becomes 500 MB.
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peakResidentMB"] = double(ru.ru_maxrss) / 1024.0;
    fs::remove_all(dir);
}
// A fixed count, since each iteration is a whole game.
BENCHMARK(BM_BotGameStage100)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
