// A short seeded bot game on the real first course, run by the executable headless: the bot plays
// through the input layer to the stage's end, the summary carries bowling figures that add up, a
// second run with the same seed gives the same game, and the save files hold what the pins paid
// however the run ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <map>
#include <set>

#include "engine/core/log.h"
#include "support/short_course.h"
#include "game/save/save_data.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class BotGame : public ::testing::Test {
  protected:
    // The built-in assets with the first course's record cut to two frames, for speed.
    testsupport::ShortFirstCourse course{"course_bot", 5, {40, 25, 5, 0}};
    const fs::path& root = course.root();

    // Runs one game; returns the summary. A negative seed leaves --seed out; with a log file the
    // informational lines go there. `limit` is how the run ends at the latest.
    json Run(const std::string& name, int seed, const fs::path& logFile = {},
             const std::string& limit = "--seconds 600") {
        const fs::path summary = root / (name + ".json");
        const std::string seedOption = seed >= 0 ? " --seed " + std::to_string(seed) : "";
        const std::string log = logFile.empty() ? "--log-level none >/dev/null 2>&1"
                                                : "--log-level info >" + logFile.string() + " 2>&1";
        EXPECT_EQ(course.RunHeadless("--bot" + seedOption + " " + limit, root / name, summary, log), 0) << name;
        return testsupport::ShortFirstCourse::ReadJson(summary);
    }

    // The save files of the run `name` hold its game `g`: the coins the pins paid, the pins
    // knocked down (those of a throw not scored yet too, when the run ended mid-stage) and, after
    // a clear that the bot pressed through on the result screen, the play, the clear rank and the
    // star bonus.
    void ExpectSaved(const std::string& name, const json& g) {
        // Whole, and alone: no temporary file or commit record beside them.
        const std::map<std::string, uintmax_t> layouts = {{"system.dat", 17}, {"player.dat", 75},
                                                          {"stage.dat", 972}, {"ball.dat", 28},
                                                          {"click.dat", 12},  {"achievement.dat", 108}};
        std::map<std::string, uintmax_t> saves;
        for (const auto& e : fs::directory_iterator(root / name))
            if (e.path().extension() != ".json") saves[e.path().filename().string()] = fs::file_size(e.path());
        EXPECT_EQ(saves, layouts) << name;
        engine::Log log;
        log.SetCapture(true);
        log.SetStderrLevel(engine::LogLevel::None);
        game::SaveLocation where;
        where.documentPath = (root / name).string() + "/";
        game::SaveData save(log, where);
        save.Load();
        EXPECT_EQ(log.ErrorCount(), 0) << name;
        if (g["cleared"].get<bool>() || g["lost"].get<bool>())
            EXPECT_EQ(save.playerData.totalPinCount, g["pinsDown"].get<int>()) << name;
        else
            EXPECT_GE(save.playerData.totalPinCount, g["pinsDown"].get<int>()) << name;
        if (g["cleared"].get<bool>()) {
            const int rank = g["starRank"].get<int>();
            const int bonus = rank < 3 ? BonusCoin(rank) : 0;
            EXPECT_EQ(save.playerData.money, game::PlayerData::firstMoney + g["coins"].get<int>() + bonus) << name;
            EXPECT_EQ(save.playerData.playCount, 1) << name;
            EXPECT_EQ(save.flatClassInfo[0].clearRank, 3 - rank) << name;
        } else {
            EXPECT_EQ(save.playerData.money, game::PlayerData::firstMoney + g["coins"].get<int>()) << name;
            EXPECT_EQ(save.playerData.playCount, 0) << name;
        }
    }

    // The course's bonus coins for a rank, as its record gives them.
    int BonusCoin(int rank) {
        std::ifstream in(root / "assets" / "Stage" / "StageInfo100.json");
        return json::parse(in)["_ClearReward"]["bonusCoin"][size_t(rank)].get<int>();
    }

};

TEST_F(BotGame, PlaysTheStageToItsEndScoredAsBowlingAndRepeatsWithItsSeed) {
    const json first = Run("first", 7);
    ASSERT_TRUE(first.contains("game"));
    const json& g = first["game"];
    EXPECT_EQ(g["stage"], "Stage100");
    // The bot ended the run once it had pressed through the stage's result, well before the time
    // limit of the run.
    EXPECT_TRUE(g["cleared"].get<bool>() != g["lost"].get<bool>()) << g.dump();
    EXPECT_LT(first["gameSeconds"].get<double>(), 590.0);
    EXPECT_EQ(g["frame"], 1);  // the last of the two frames
    // Two frames take two to five balls (the last frame gives a third ball after a strike or a
    // spare), every one thrown by the bot through the pad.
    const int shots = g["shots"];
    EXPECT_GE(shots, 2);
    EXPECT_LE(shots, 5);
    EXPECT_EQ(g["botThrows"], shots);
    // Bowling arithmetic: each frame scores 0..30, the total is their sum and at most 60; a
    // frame of 10 or more needs a strike or a spare unless bonus pins came later.
    const json& totals = g["frameTotals"];
    ASSERT_EQ(totals.size(), 2u);
    int sum = 0;
    for (const auto& t : totals) {
        EXPECT_GE(t.get<int>(), 0);
        EXPECT_LE(t.get<int>(), 30);
        sum += t.get<int>();
    }
    EXPECT_EQ(g["score"], sum);
    EXPECT_LE(g["pinsDown"].get<int>(), 10 * shots);
    EXPECT_LE(g["strikes"].get<int>() + g["spares"].get<int>(), shots);
    EXPECT_EQ(g["coins"], g["pinsDown"]);  // one coin a pin: no gold pins on this course
    // Every pin lying when its throw was scored was counted; no throw outlasted its limit; the
    // pins' crash sounded whenever pins went down.
    EXPECT_EQ(g["lyingPinsUncounted"], 0);
    EXPECT_LE(g["longestThrowSeconds"].get<double>(), 20.0 + 0.5);
    if (g["pinsDown"].get<int>() > 0) {
        const json& sounds = g["soundsPlayed"];
        EXPECT_GT(sounds.value("Pin00", 0) + sounds.value("Pin01", 0), 0) << sounds.dump();
    }
    if (g["cleared"].get<bool>()) {
        EXPECT_GE(g["score"].get<int>(), 5);
        EXPECT_GE(g["starRank"].get<int>(), 0);
        EXPECT_LE(g["starRank"].get<int>(), 2);
    } else {
        EXPECT_EQ(g["starRank"], -1);
    }
    // The perf figures are there and sane.
    const json& perf = first["perf"];
    EXPECT_GT(perf["measuredFrames"].get<long>(), 100);
    EXPECT_GT(perf["frameCpu"]["meanMs"].get<double>(), 0.0);
    EXPECT_GE(perf["frameCpu"]["worstMs"].get<double>(), perf["frameCpu"]["meanMs"].get<double>());

    // The same seed gives the same game.
    const json second = Run("second", 7);
    EXPECT_EQ(second["game"], first["game"]);

    ExpectSaved("first", g);
}

// The game writes its saves on a thread of their own. A run's limit ends it mid-stage, where the
// quit's own save (the coins of pins that fell in a throw not scored yet) is queued last: the
// files are whole and hold the game as it stood at the end.
TEST_F(BotGame, ARunEndedByItsLimitMidStageLeavesWholeSaveFilesHoldingTheGame) {
    for (const char* limit : {"--frames 600", "--seconds 9"}) {
        const std::string name = std::string("limit") + (limit[2] == 'f' ? "-frames" : "-seconds");
        const json g = Run(name, 3, {}, limit)["game"];
        ASSERT_TRUE(g.contains("coins")) << limit;
        EXPECT_FALSE(g["cleared"].get<bool>() || g["lost"].get<bool>()) << limit << " ends mid-stage";
        EXPECT_GT(g["coins"].get<int>(), 0) << limit << " ends after pins paid";
        ExpectSaved(name, g);
    }
}

TEST_F(BotGame, ALostStageEndsInTheRetryMenu) {
    // A target no two frames can reach.
    std::ifstream in(root / "assets" / "Stage" / "StageInfo100.json");
    json record = json::parse(in);
    in.close();
    record["_ClearScore"] = 61;
    std::ofstream(root / "assets" / "Stage" / "StageInfo100.json") << record.dump(1);
    const fs::path logFile = root / "lost.log";
    const json g = Run("lost", 7, logFile)["game"];
    EXPECT_TRUE(g["lost"].get<bool>()) << g.dump();
    std::ifstream logIn(logFile);
    const std::string log((std::istreambuf_iterator<char>(logIn)), std::istreambuf_iterator<char>());
    // The failure banner, the result screen, OK, and the retry menu is where the run stays.
    for (const char* line : {"MissionFaild", "GameOver", "StarRank -1", "bot: pressed PressedOK"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(log.find("GotoTitle"), std::string::npos);
    EXPECT_EQ(log.find("LoadNextScene"), std::string::npos);
}

TEST_F(BotGame, AnotherSeedPlaysAnotherGame) {
    // Guards against a bot that ignores its seed: over a few seeds the throws differ.
    std::set<std::string> games;
    for (int seed : {1, 2, 3}) games.insert(Run("seed" + std::to_string(seed), seed)["game"].dump());
    EXPECT_GT(games.size(), 1u);
}

TEST_F(BotGame, WithoutASeedEveryLaunchPlaysDifferently) {
    // The same bot, the game's own random seeded from the clock: the throws' spread differs.
    const json a = Run("clock-a", -1), b = Run("clock-b", -1);
    EXPECT_NE(a["seed"], b["seed"]);
    EXPECT_NE(a["game"].dump(), b["game"].dump());
    EXPECT_EQ(Run("seeded", 5)["seed"], 5);
}

}  // namespace
