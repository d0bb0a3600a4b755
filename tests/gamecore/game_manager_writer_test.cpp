// The game manager's saves on the save writer's thread, as the game's own runs make them: what is
// queued is on disk whenever the game may be left (pause, scene change, quit, the end of the
// run), and a write that fails there is still reported on the main thread and written again.
#include <filesystem>
#include <fstream>
#include <functional>

#include "game/core/game_manager.h"
#include "game/save/save_writer.h"
#include "gamecore_support.h"
#include "support/writer_gate.h"

using namespace game;

namespace {

// A world set up as the app sets up its own: with a save writer.
struct WriterWorld {
    gctest::Scratch scratch;
    std::unique_ptr<engine::World> w = gctest::MakeWorld(scratch);
    SaveWriter* writer = &w->Add(std::make_unique<SaveWriter>());
    GameManager* gm = nullptr;
    WriterWorld() {
        EXPECT_TRUE(gctest::LoadSystemScene(*w));
        gm = GameManager::Instance(*w);
        w->Step(1.0f / 60);
        writer->Drain();  // the files a new player's first start creates
    }
    int MoneyOnDisk() const {
        std::ifstream in(scratch.DataFile("player.dat"), std::ios::binary);
        char b[12] = {};
        in.read(b, 12);
        return int(uint8_t(b[8]) | uint8_t(b[9]) << 8 | uint8_t(b[10]) << 16 | uint8_t(b[11]) << 24);
    }
};

TEST(GameManagerWriter, WhatIsQueuedIsOnDiskWheneverTheGameMayBeLeft) {
    struct Case {
        const char* way;
        std::function<void(WriterWorld&)> leave;
    } cases[] = {
        {"the app goes to the background", [](WriterWorld& m) { m.w->SetApplicationPaused(true); }},
        {"the pause menu", [](WriterWorld& m) { m.gm->SetIsPause(true); }},
        {"a scene change", [](WriterWorld& m) { m.gm->LoadNextScene("SystemCheck"); }},
        {"quit", [](WriterWorld& m) { m.w->NotifyApplicationQuit(); }},
        {"the world ends without a quit", [](WriterWorld& m) { m.w.reset(); }},
    };
    for (const auto& c : cases) {
        WriterWorld m;
        ASSERT_TRUE(m.writer->Threaded());
        ASSERT_EQ(m.MoneyOnDisk(), 1000) << c.way;
        testsupport::WriterGate gate(*m.writer);
        m.gm->AddPlayerMoney(5);
        EXPECT_TRUE(m.gm->Save());
        EXPECT_EQ(m.MoneyOnDisk(), 1000) << c.way << ": the save is still queued";
        c.leave(m);
        EXPECT_EQ(m.MoneyOnDisk(), 1005) << c.way;
    }
}

TEST(GameManagerWriter, AFailedWriteIsReportedOnTheMainThreadAndTheNextSaveWritesAgain) {
    WriterWorld m;
    const std::string player = m.scratch.DataFile("player.dat");
    // A folder where the temporary file goes: the write fails and the old file stays, the same
    // size as the new one.
    const std::string temporary = player + ".tmp";
    std::filesystem::create_directories(temporary + "/in-the-way");
    m.gm->AddPlayerMoney(5);
    EXPECT_TRUE(m.gm->Save()) << "queued; the write itself has not happened yet";
    m.writer->Drain();
    EXPECT_EQ(m.w->log().ErrorCount(), 0) << "reported by the main thread, not the writer's";
    m.w->Step(1.0f / 60);
    EXPECT_EQ(m.w->log().ErrorCount(), 1);
    EXPECT_TRUE(m.w->log().ContainsPart("save failed: " + player + ": ")) << m.w->log().ErrorCount();

    // The values did not change, but they never reached the disk: the next save writes them.
    EXPECT_EQ(m.MoneyOnDisk(), 1000);
    std::filesystem::remove_all(temporary);
    EXPECT_TRUE(m.gm->Save());
    m.gm->Data().Flush();
    EXPECT_EQ(m.MoneyOnDisk(), 1005);
    m.w->RunFrames(3);
    EXPECT_EQ(m.w->log().ErrorCount(), 1);
    EXPECT_EQ(GameManager::Instance(*m.w), m.gm);
    EXPECT_EQ(m.gm->PlayerMoney(), 1005);
}

}  // namespace
