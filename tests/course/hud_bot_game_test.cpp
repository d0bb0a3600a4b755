// The first course played by the bot in this process, with the game's HUD: after every scored
// throw the frame sheet on screen (read back from the counters' sprites) holds the controller's
// running totals and one mark per ball thrown, and at the end its last total is the score.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/platform/app.h"
#include "game/stage/stage_flow_base.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(HudBotGame, SheetOnScreenFollowsTheControllerAfterEveryScoredThrow) {
    const fs::path root = fs::temp_directory_path() / ("hud_bot_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "assets" / "Stage");
    // The first course's record cut to three frames with a target out of reach, so every frame is played.
    std::ifstream in(fs::path(STRIKE_SOURCE_ASSETS) / "Stage" / "StageInfo100.json");
    json record = json::parse(in);
    record["_FrameLimit"] = 3;
    record["_ClearScore"] = 999;
    std::ofstream(root / "assets" / "Stage" / "StageInfo100.json") << record.dump(1);

    engine::WorldConfig cfg;
    cfg.assetRoots = {root / "assets", STRIKE_SOURCE_ASSETS, STRIKE_GENERATED_ASSETS};
    cfg.seed = 11;
    cfg.fixedClock = true;
    engine::World world(cfg);
    world.log().SetStderrLevel(engine::LogLevel::Error);
    world.platform().dataDirectory = (root / "save").string() + "/";
    fs::create_directories(root / "save");
    auto& summary = world.Add(std::make_unique<engine::RunSummary>());
    engine::AppOptions o;
    o.headless = true;
    o.bot = true;
    o.seed = 11;
    engine::ApplyWorldSetups(world, o);
    ASSERT_TRUE(world.LoadSceneNow("Stage100"));

    auto* stage = game::StageFlowBase::Instance(world);
    ASSERT_TRUE(stage);
    const float dt = 1.0f / 30;
    int checkedShots = 0;
    bool ended = false, scoring = false;
    for (int frame = 0; frame < 30 * 240 && !ended; ++frame) {
        world.input().BeginFrame();
        engine::PlayInputScript(world, dt);
        world.Step(dt);
        stage = game::StageFlowBase::Instance(world);
        ASSERT_TRUE(stage);
        ended = stage->IsGameClear() || stage->IsGameOver();
        // A throw is scored once its scoring sequence has run (or the stage has ended on it).
        if (stage->IsResult() && !ended) scoring = true;
        if (!scoring || (stage->IsResult() && !ended)) continue;
        scoring = false;
        SCOPED_TRACE("after throw " + std::to_string(stage->ShotCount()));
        const json& g = summary.game;
        const json& hud = g["hud"];
        ASSERT_EQ(hud["frames"].size(), 3u);
        int running = 0, marks = 0;
        for (int f = 0; f < 3; ++f) {
            running += g["frameTotals"][f].get<int>();
            const json& box = hud["frames"][f];
            if (!box["total"].is_null()) EXPECT_EQ(box["total"], running) << "frame " << f + 1;
            for (const auto& m : box["marks"]) marks += !m.get<std::string>().empty();
        }
        EXPECT_EQ(marks, stage->ShotCount());
        ++checkedShots;
    }
    ASSERT_TRUE(ended) << "the bot did not finish the stage";
    EXPECT_GE(checkedShots, 3);
    for (int i = 0; i < 30 * 5; ++i) world.Step(dt);  // the last throw's scoring runs to its end
    const json& frames = summary.game["hud"]["frames"];
    EXPECT_EQ(frames[2]["total"], stage->Score());
    EXPECT_EQ(summary.game["hud"]["clear"]["now"], stage->Score());
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
