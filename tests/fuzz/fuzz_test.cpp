// Seeded fuzzing of every loader: mutants of the game's own scenes, templates, stage and data
// records, input scripts and save files, each loaded into a headless world that then runs a few
// frames. A case passes when it neither crashes, hangs nor trips a sanitizer; errors in the log
// are what bad data should give.
//
// ./test runs a bounded number of cases per target (STRIKE_FUZZ_CASES scales it, STRIKE_FUZZ_SEED
// changes the seed); docs/fuzzing.md gives the longer run and how to replay a case.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/platform/app.h"
#include "game/core/game_manager.h"
#include "game/save/save_data.h"
#include "mutator.h"

#if __has_include(<sanitizer/common_interface_defs.h>) && defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
// Defined when the build has AddressSanitizer and its header is present. It guards the stack trace
// in OnHang and the death callback in Watchdog, so other builds compile without those symbols.
#define STRIKE_FUZZ_SANITIZED 1
#endif

namespace fs = std::filesystem;

namespace {

// ---- the case being run, for the report of a crash or a hang ---------------------------------

char gCase[1024] = "";

long EnvLong(const char* name, long fallback);

// Names the case about to run: kept for the hang and death reports, and printed first with
// STRIKE_FUZZ_VERBOSE=1 (a sanitizer report then follows the case that caused it).
void SetCase(const std::string& text) {
    // One byte is kept for the terminator, so a description longer than 1023 bytes is cut.
    size_t n = std::min(text.size(), sizeof gCase - 1);
    std::memcpy(gCase, text.data(), n);
    gCase[n] = '\0';
    if (EnvLong("STRIKE_FUZZ_VERBOSE", 0)) std::fprintf(stderr, "fuzz case: %s\n", gCase);
}

// Writes straight to descriptor 2 from a fixed buffer, without stdio or allocation, because it
// runs inside a signal handler or a dying process.
void SayCase(const char* head) {
    (void)!::write(2, head, std::strlen(head));
    (void)!::write(2, gCase, std::strlen(gCase));
    (void)!::write(2, "\n", 1);
}

// Aborting turns a stuck case into a failed run, after its name has been printed.
void OnHang(int) {
    SayCase("\nfuzz case hung: ");
#ifdef STRIKE_FUZZ_SANITIZED
    // Taken inside the handler, so the trace also shows the frames that the alarm interrupted.
    __sanitizer_print_stack_trace();
#endif
    std::abort();
}

// The sanitizer runtime calls this just before it ends the process.
void OnDeath() {
    SayCase("\nfuzz case failed: ");
}

// Held for the length of a test. The constructor arms the first 30 seconds, and the loops call
// alarm(30) again before loading, which replaces the pending alarm: the limit is per case, not per
// test.
struct Watchdog {
    Watchdog() {
#ifdef STRIKE_FUZZ_SANITIZED
        __sanitizer_set_death_callback(OnDeath);
#endif
        std::signal(SIGALRM, OnHang);
        ::alarm(30);
    }
    // Cancels the pending alarm, so it cannot fire in a later test of the same process.
    ~Watchdog() { ::alarm(0); }
};

// Unset and empty variables give the fallback. Text without leading digits reads as 0, and "12x"
// reads as 12.
long EnvLong(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// Cases per target in this run.
long Cases(long base) {
    // The scale is held to at least 1: a base of 250 with scale 4 gives 1000 cases, with 0 or a
    // negative scale still 250.
    return base * std::max(1L, EnvLong("STRIKE_FUZZ_CASES", 1));
}

// Mixing in the target's name gives targets different mutants under one seed. std::hash differs
// between standard libraries, so a seed repeats the same mutants only with the same library.
uint64_t Seed(const std::string& target) {
    return uint64_t(EnvLong("STRIKE_FUZZ_SEED", 1)) * 1000003u + std::hash<std::string>{}(target);
}

// A file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A scratch asset folder in front of the game's own, and a save folder.
class Scratch {
  public:
    // The process id keeps parallel runs apart; a folder left by an earlier process with the same
    // id is removed first.
    explicit Scratch(const std::string& target) {
        mDir = fs::temp_directory_path() / ("strike-fuzz-" + target + "-" + std::to_string(::getpid()));
        fs::remove_all(mDir);
        fs::create_directories(mDir / "assets");
        fs::create_directories(mDir / "data");
    }
    ~Scratch() {
        // The error_code overload keeps remove_all from throwing out of a destructor.
        std::error_code ec;
        fs::remove_all(mDir, ec);
    }
    fs::path Assets() const { return mDir / "assets"; }
    fs::path Data() const { return mDir / "data"; }
    // Empties both folders for the next case.
    void Reset() const {
        for (const fs::path& d : {Assets(), Data()}) {
            std::error_code ec;
            // remove_all deletes a symbolic link itself, not what it points to, so the links
            // planted by the save cases leave their targets alone.
            fs::remove_all(d, ec);
            fs::create_directories(d, ec);
        }
    }
    void Write(const std::string& rel, const std::string& text) const {
        fs::path p = Assets() / rel;
        // The relative path may hold folders, as in "Prefab/Pin/Pin.json".
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

  private:
    fs::path mDir;
};

// The scratch folder comes first in the asset roots, so a mutant stands in for the original of the
// same path while other assets come from the real folders. Seed and clock are fixed to keep a case
// repeatable.
std::unique_ptr<engine::World> HeadlessWorld(const Scratch& s) {
    engine::WorldConfig cfg;
    cfg.assetRoots = {s.Assets(), fs::path(STRIKE_SOURCE_ASSETS), fs::path(STRIKE_GENERATED_ASSETS)};
    cfg.seed = 7;
    cfg.fixedClock = true;
    auto w = std::make_unique<engine::World>(cfg);
    w->log().SetStderrLevel(engine::LogLevel::None);
    w->platform().dataDirectory = s.Data().string() + "/";
    engine::AppOptions o;
    o.headless = true;
    engine::ApplyWorldSetups(*w, o);
    return w;
}

void Play(engine::World& w, int frames) {
    for (int i = 0; i < frames && !w.QuitRequested(); ++i) {
        w.input().BeginFrame();
        // Played between BeginFrame and Step, so the script's input belongs to the frame that Step
        // runs.
        engine::PlayInputScript(w, 1.0f / 60);
        w.Step(1.0f / 60);
    }
}

// ---- JSON targets: one asset mutated, then a host scene that uses it -------------------------

struct JsonTarget {
    const char* name;
    std::vector<std::string> files;  // asset paths without ".json", relative to the source assets
    // The scene to run with the mutant in place ("" loads the mutant itself as the scene).
    std::string host;
    int frames;
    // The count before Cases scales it.
    long cases;
};

// googletest finds this by name and prints the target's name instead of the struct's raw bytes.
void PrintTo(const JsonTarget& t, std::ostream* os) {
    *os << t.name;
}

std::vector<std::string> AssetsUnder(const std::string& folder) {
    std::vector<std::string> out;
    const fs::path root(STRIKE_SOURCE_ASSETS);
    for (auto& e : fs::recursive_directory_iterator(root / folder)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        // Only the last extension goes: "Player.controller.json" becomes "Player.controller", and
        // the test adds ".json" again.
        std::string rel = fs::relative(e.path(), root).replace_extension().string();
        out.push_back(rel);
    }
    // Directory order is unspecified. Files are picked by index, so without the sort one seed
    // could choose different files on different machines.
    std::sort(out.begin(), out.end());
    return out;
}

// A printf format: "%s" takes the path of the mutated template, which is placed after the system
// template.
const char* kSystemHost = R"({"objects": [{"template": "Prefab/System"}, {"template": "%s"}]})";

class FuzzJson : public ::testing::TestWithParam<JsonTarget> {};

// Nothing is asserted about the loaded world; reaching the end of the loop is the pass.
TEST_P(FuzzJson, MutantsLoadAndRunWithoutCrashOrHang) {
    const JsonTarget& t = GetParam();
    ASSERT_FALSE(t.files.empty());
    Scratch scratch(t.name);
    // One generator serves the whole loop, so case N depends on the draws of the cases before it,
    // and a replay has to start from case 0.
    fuzz::Mutator m(Seed(t.name));
    Watchdog dog;
    const long cases = Cases(t.cases);
    for (long i = 0; i < cases; ++i) {
        scratch.Reset();
        const std::string file = t.files[m.Below(t.files.size())];
        std::string what;
        const std::string mutant =
            m.MutateJson(ReadText(fs::path(STRIKE_SOURCE_ASSETS) / (file + ".json")), file, what);
        // Recorded before the load, so that a crash or hang is reported under this case.
        SetCase(std::string(t.name) + " case " + std::to_string(i) + " (seed " +
                std::to_string(EnvLong("STRIKE_FUZZ_SEED", 1)) + "): " + file + ":" + what);
        scratch.Write(file + ".json", mutant);
        ::alarm(30);
        auto w = HeadlessWorld(scratch);
        if (t.host.empty()) {
            // Scenes are loaded by bare name: "Scenes/Sample" gives "Sample".
            w->LoadSceneNow(fs::path(file).filename().string());
        } else if (t.host == "template") {
            char doc[512];
            std::snprintf(doc, sizeof doc, kSystemHost, file.c_str());
            w->LoadSceneFromJson(engine::Json::parse(doc), "fuzz host");
        } else {
            w->LoadSceneNow(t.host);
        }
        Play(*w, t.frames);
    }
}

// The lambda's names end the test names, so they must be unique and made of letters, digits or
// underscores. AssetsUnder runs while tests are being registered, so its folder must exist by
// then.
INSTANTIATE_TEST_SUITE_P(
    Loaders, FuzzJson,
    ::testing::Values(
        JsonTarget{"Scenes", {"Scenes/SystemCheck", "Scenes/Sample", "Scenes/SampleGui", "Scenes/SampleMotion",
                              "Scenes/CameraSample"}, "", 4, 250},
        JsonTarget{"Course", {"Scenes/Stage100"}, "", 3, 60},
        JsonTarget{"Templates", AssetsUnder("Prefab"), "template", 3, 400},
        JsonTarget{"CourseTemplates", {"Prefab/Pin/Pin", "Prefab/Character/Man", "Prefab/System",
                                       "Prefab/Map/StartPoint", "Prefab/Ball/Kettle"}, "Stage100", 3, 40},
        JsonTarget{"StageRecords", {"Stage/StageInfo100"}, "Stage100", 3, 40},
        JsonTarget{"DataRecords", {"Data/Ball/NormalBall", "Data/Ball/PowerBall", "Data/SoundRegistry",
                                   "ProjectSettings"}, "SystemCheck", 3, 300},
        JsonTarget{"Motion", {"Anim/Character/Player.controller", "Anim/Samples/Figure.controller",
                              "Materials/Sample/Checker", "Models/SamplePin.mesh"}, "SampleMotion", 4, 120}),
    [](const ::testing::TestParamInfo<JsonTarget>& info) { return std::string(info.param.name); });

// ---- input scripts --------------------------------------------------------------------------------

TEST(FuzzInput, MutatedScriptsAreRefusedOrPlayedWithoutCrashOrHang) {
    Scratch scratch("input");
    fuzz::Mutator m(Seed("input"));
    Watchdog dog;
    const std::string seeds[] = {
        ReadText(fs::path(STRIKE_SOURCE_ASSETS).parent_path() / "tests/player/aim_pose.input.json"),
        R"({"events": [{"frame": 2, "type": "tap", "screen": [0.5, 0.5]},
                       {"time": 0.05, "type": "keyDown", "key": "space"},
                       {"frame": 3, "type": "drag", "from": [10, 10], "to": [200, 300], "frames": 5},
                       {"frame": 4, "type": "touchDown", "id": 1, "position": [5, 5]},
                       {"frame": 6, "type": "touchUp", "id": 1, "position": [5, 5]}]})"};
    const long cases = Cases(400);
    for (long i = 0; i < cases; ++i) {
        scratch.Reset();
        std::string what;
        const std::string mutant = m.MutateJson(seeds[m.Below(2)], "Input/fuzz", what);
        SetCase("input case " + std::to_string(i) + ":" + what);
        scratch.Write("fuzz.input.json", mutant);
        ::alarm(30);
        auto w = HeadlessWorld(scratch);
        std::string error;
        // A refused script is a good outcome and ends the case.
        if (!engine::InstallInputScript(*w, (scratch.Assets() / "fuzz.input.json").string(), error)) continue;
        w->LoadSceneNow("SampleGui");
        // Twelve frames reach past the second script's events: the time 0.05 falls at frame 3, the
        // drag from frame 3 lasts 5 frames, and the last touch is at frame 6.
        Play(*w, 12);
    }
}

// ---- save files ------------------------------------------------------------------------------------

TEST(FuzzSaves, MutatedAndOddSaveFoldersLoadAndSaveWithoutCrashOrHang) {
    Scratch scratch("saves");
    fuzz::Mutator m(Seed("saves"));
    Watchdog dog;
    engine::Log quiet;
    quiet.SetStderrLevel(engine::LogLevel::None);
    const char* files[] = {"system.dat", "player.dat", "stage.dat", "ball.dat", "click.dat", "achievement.dat"};
    const long cases = Cases(600);
    for (long i = 0; i < cases; ++i) {
        scratch.Reset();
        const std::string dir = scratch.Data().string() + "/";
        game::SaveLocation loc;
        loc.documentPath = dir;
        {
            // A valid set of files is written first, so the damage starts from real content. The
            // block ends the object's life before its files are changed.
            game::SaveData seed(quiet, loc);
            seed.playerData.money = int32_t(m.Below(1000000));
            seed.flatClassInfo[m.Below(64)].clearRank = int32_t(m.Below(4));
            seed.Save();
        }
        std::string what;
        // One to three changes, which may hit the same file more than once.
        const int damaged = 1 + int(m.Below(3));
        for (int d = 0; d < damaged; ++d) {
            const std::string path = dir + files[m.Below(6)];
            std::error_code ec;
            what += std::string(" ") + fs::path(path).filename().string() + ":";
            switch (m.Below(10)) {
                case 0:
                    // The file must go first, since mkfifo fails on an existing path. Opening a
                    // pipe that has no writer blocks, which the alarm would report as a hang.
                    fs::remove(path, ec);
                    ::mkfifo(path.c_str(), 0600);
                    what += "fifo";
                    break;
                case 1:
                    fs::remove(path, ec);
                    // Reading this link never reaches an end of file, so a loader without a size
                    // bound would not return.
                    fs::create_symlink("/dev/zero", path, ec);
                    what += "zero";
                    break;
                case 2:
                    fs::remove(path, ec);
                    fs::create_directory(path, ec);
                    what += "folder";
                    break;
                case 3:
                    // The link sits beside the save under a ".tmp" name and points at one of the
                    // six saves, possibly the same one. Writing through it would change that file.
                    fs::create_symlink(dir + files[m.Below(6)], path + ".tmp", ec);
                    what += "tmp-link";
                    break;
                // Draws 4 to 9 land here, so six changes in ten damage the bytes.
                default: {
                    // symlink_status does not follow links. Following one to /dev/zero would make
                    // the read below endless.
                    if (!fs::is_regular_file(fs::symlink_status(path))) break;  // an earlier change made it odd
                    std::ifstream in(path, std::ios::binary);
                    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                    in.close();
                    bytes = m.MutateBytes(bytes, what);
                    std::ofstream(path, std::ios::binary | std::ios::trunc)
                        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
                    break;
                }
            }
        }
        SetCase("saves case " + std::to_string(i) + ":" + what);
        ::alarm(30);
        // Loads the damaged folder, saves over it, then loads the result with a second object. The
        // values are not compared.
        game::SaveData data(quiet, loc);
        data.Load();
        data.playerData.money = int32_t(m.Below(1000));
        data.Save();
        game::SaveData again(quiet, loc);
        again.Load();
        // Now and then the whole game manager over the same folder.
        if (i % 50 == 0) {
            auto w = HeadlessWorld(scratch);
            w->LoadSceneNow("SystemCheck");
            Play(*w, 3);
            if (auto* gm = game::GameManager::Instance(*w)) gm->Save();
        }
    }
}

}  // namespace
