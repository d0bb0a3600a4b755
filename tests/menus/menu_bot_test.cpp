// The bot as a whole session, run by the executable headless from the title on a fresh data
// folder: it gets through the title, picks courses it can pay for, plays them, and the run's
// summary agrees with the save files it leaves (money, clear ranks, unlocks, play count).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/core/game_types.h"
#include "menus_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The game's assets with every course's mission made one the first throw clears (a score of 0 or
// more), so the session is a few throws long and every course releases the next.
fs::path QuickCourses(const fs::path& root) {
    fs::create_directories(root);
    fs::copy(STRIKE_SOURCE_ASSETS, root / "assets", fs::copy_options::recursive);
    for (const auto& e : fs::directory_iterator(root / "assets" / "Stage")) {
        std::ifstream in(e.path());
        json r = json::parse(in);
        in.close();
        r["_LimitType"] = "Frame";
        r["_FrameLimit"] = 1;
        r["_ClearType"] = "Score";
        r["_ClearScore"] = 0;
        r["_ResultFrameLimit"] = {25, 15, 0, 0};
        std::ofstream(e.path()) << r.dump(1);
    }
    return root / "assets";
}

}  // namespace

TEST(MenuBot, FromTheTitleItPlaysCoursesAndTheSummaryMatchesTheSaves) {
    const fs::path root = fs::temp_directory_path() / ("strike-menubot-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path assets = QuickCourses(root);
    const fs::path data = root / "data", summaryFile = root / "summary.json";
    const int courses = 3;
    const std::string cmd = std::string(STRIKE_EXECUTABLE) + " --headless --bot --bot-courses " +
                            std::to_string(courses) + " --seed 11 --assets " + assets.string() + " --data-dir " +
                            data.string() + " --summary " + summaryFile.string() +
                            " --seconds 900 --log-level none >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(summaryFile);
    ASSERT_TRUE(in.good());
    const json s = json::parse(in);
    const json& g = s["game"];
    ASSERT_TRUE(g.contains("botStages")) << g.dump(1);
    const json& stages = g["botStages"];
    ASSERT_EQ(int(stages.size()), courses) << g.dump(1);
    EXPECT_EQ(g["botStagesPlayed"], courses);
    EXPECT_EQ(s["errors"], 0);
    // The first course of a fresh save, after the tutorial: the free Flat course 1, from the 1000
    // coins a player starts with and what the practice throw's pins paid.
    EXPECT_EQ(stages[0]["class"], "Flat");
    EXPECT_EQ(stages[0]["index"], 0);
    EXPECT_GE(stages[0]["coinsBefore"].get<int>(), 1000);
    EXPECT_LT(s["gameSeconds"].get<double>(), 890.0);
    // The analytics of the session, in order: the class, then the course.
    const json& events = g["analytics"];
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "CourseSelect/FlatCourse");
    EXPECT_EQ(events[1], "FlatCourse/Mission01");

    // Courses one after another: the first never cleared each time, each paid from what the last left.
    for (int i = 0; i < int(stages.size()); ++i) {
        EXPECT_EQ(stages[i]["index"], i) << stages[i].dump();
        EXPECT_TRUE(stages[i]["cleared"].get<bool>()) << stages[i].dump();
        if (i > 0) EXPECT_EQ(stages[i]["coinsBefore"], stages[i - 1]["coinsAfter"]);
        EXPECT_GE(stages[i]["coinsAfter"].get<int>(), stages[i]["coinsBefore"].get<int>() - 40);
    }

    // What the saves hold is what the summary says.
    menustest::MenuWorld m;
    auto& w = m.Start();
    w.platform().dataDirectory = data.string() + "/";
    ASSERT_TRUE(m.Load("StageSelect", 1));
    const json& last = stages.back();
    EXPECT_EQ(m.Gm().PlayerMoney(), last["coinsAfter"].get<int>());
    int played = 0;
    for (const auto& st : stages) {
        const auto cls = st["class"] == "Flat" ? game::ClassType::Flat
                         : st["class"] == "UpDown" ? game::ClassType::UpDown : game::ClassType::Special;
        EXPECT_EQ(m.Gm().GetClearRank(cls, st["index"]), st["clearRank"].get<int>());
        if (st["cleared"].get<bool>()) ++played;
    }
    EXPECT_TRUE(m.Gm().GetPlayerData().isTutorialPlayed);
    EXPECT_EQ(m.Gm().GetPlayerData().playCount, played + 1) << "the tutorial's practice clear counts too";
    // Clearing the third Flat course releases the fourth.
    if (courses >= 3) EXPECT_TRUE(m.Gm().IsUnlockStage(game::ClassType::Flat, 3));
    std::error_code ec;
    fs::remove_all(root, ec);
}

// A short unlock chain: the bot follows it course by course, leaves a course it cannot clear after
// three tries for the others, and when the next course costs more than it has, it earns the coins
// on a course it has cleared before paying.
TEST(MenuBot, FollowsTheUnlockChainPastALostCourseAndEarnsWhatTheNextCosts) {
    const fs::path root = fs::temp_directory_path() / ("strike-menubot-chain-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path assets = QuickCourses(root);
    // Course 2 asks for a score no single frame gives.
    {
        const fs::path file = assets / "Stage" / "StageInfo101.json";
        std::ifstream in(file);
        json r = json::parse(in);
        in.close();
        r["_ClearScore"] = 999;
        std::ofstream(file) << r.dump(1);
    }
    auto course = [](const char* scene, int cost, int unlock) {
        return json{{"sceneNum", scene}, {"spriteNum", scene}, {"missionCost", cost}, {"unLockClass", "Flat"},
                    {"unlockStageID", unlock}, {"limitType", "Frame"}, {"limitNum", 1}, {"clearType", "Score"},
                    {"clearNum", 0}};
    };
    const int dear = 1250;
    json list = {{"_FlatCourseInfos",
                  {course("100", 0, 1), course("101", 0, 2), course("102", 0, 3), course("103", dear, -1)}},
                 {"_UpdownCourseInfos", json::array()},
                 {"_SpecialCourseInfos", json::array()}};
    list["_FlatCourseInfos"][1]["clearNum"] = 999;
    std::ofstream(assets / "Data" / "CourseSelectInfo.json") << list.dump(1);

    const fs::path data = root / "data", summaryFile = root / "summary.json";
    const std::string cmd = std::string(STRIKE_EXECUTABLE) + " --headless --bot --bot-courses 7 --seed 3 --assets " +
                            assets.string() + " --data-dir " + data.string() + " --summary " + summaryFile.string() +
                            " --seconds 1500 --log-level none >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(summaryFile);
    ASSERT_TRUE(in.good());
    const json s = json::parse(in);
    const json& stages = s["game"]["botStages"];
    ASSERT_GE(stages.size(), 6u) << s["game"].dump(1);
    std::vector<int> order;
    for (const auto& st : stages) order.push_back(st["index"].get<int>());
    // The chain's first three, the lost course three times, then on.
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 5), (std::vector<int>{0, 1, 1, 1, 2})) << stages.dump(1);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(stages[size_t(i)]["cleared"].get<bool>());
    // The fourth course, released by the third, is paid only once the coins are there; until then
    // the bot replays a course it has cleared.
    bool reached = false;
    for (size_t i = 5; i < stages.size(); ++i) {
        const json& st = stages[i];
        if (st["index"] == 3) {
            EXPECT_GE(st["coinsBefore"].get<int>(), dear) << st.dump();
            reached = true;
            break;
        }
        EXPECT_LT(st["coinsBefore"].get<int>(), dear) << st.dump();
        EXPECT_TRUE(st["index"] == 0 || st["index"] == 2) << st.dump();
        EXPECT_GT(st["coinsAfter"].get<int>(), st["coinsBefore"].get<int>()) << st.dump();
    }
    EXPECT_TRUE(reached) << stages.dump(1);
    std::error_code ec;
    fs::remove_all(root, ec);
}
