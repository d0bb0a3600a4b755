// A save as one commit: a kill at any moment leaves, once the game starts again, one whole save
// or the other, never a clear from one and the coins from the other; interrupted commits are
// finished or thrown away, and a planted commit record moves nothing outside the save files.
#include <random>

#include "save_test_support.h"

namespace savetest {
namespace {

using game::SaveData;

// A stage end as the result screen records it: the clear, the play count and the coins.
void Cleared(SaveData& d, int n) {
    d.playerData.money = 1000 + 250 * n;
    d.playerData.playCount = n;
    d.flatClassInfo[0].clearRank = n % 4;
    d.flatClassInfo[1].isUnlock = n % 2 == 1;
    d.powerBallInfo.life = n;
}

TEST(SaveCommit, AKillAtAnyMomentLeavesTheClearAndItsCoinsTogether) {
    ScratchDir dir;
    QuietLog q;
    SaveData a(q.log, At(dir)), b(q.log, At(dir));
    Cleared(a, 1);
    Cleared(b, 2);
    ASSERT_TRUE(a.Save());
    std::mt19937 rng(17);
    int sawB = 0;
    for (int round = 0; round < 30; ++round) {
        KillWhileSaving(
            [&] {
                b.Save();
                a.Save();
            },
            useconds_t(500 + rng() % 20000));

        QuietLog q2;
        SaveData loaded(q2.log, At(dir));
        loaded.Load();
        const int n = loaded.playerData.playCount;
        ASSERT_TRUE(n == 1 || n == 2) << "round " << round;
        SaveData expected(q2.log, At(dir));
        Cleared(expected, n);
        EXPECT_EQ(loaded.playerData.money, expected.playerData.money) << "round " << round;
        EXPECT_EQ(loaded.StageDataBytes(), expected.StageDataBytes()) << "round " << round;
        EXPECT_EQ(loaded.BallDataBytes(), expected.BallDataBytes()) << "round " << round;
        EXPECT_EQ(q2.log.ErrorCount(), 0);
        // Nothing is left half done after the load.
        EXPECT_FALSE(std::filesystem::exists(dir.Path("save.commit")));
        for (const char* f : {"system.dat", "player.dat", "stage.dat", "ball.dat", "click.dat", "achievement.dat"})
            EXPECT_FALSE(std::filesystem::exists(dir.Path(std::string(f) + ".tmp"))) << f;
        sawB += n == 2;
    }
    std::printf("loads that found the later save: %d of 30\n", sawB);
}

TEST(SaveCommit, InterruptedCommitsAreFinishedOrDiscardedAtTheNextLoad) {
    struct Case {
        const char* name;
        bool record;      // the commit record was written
        int newFiles;     // of player.dat and stage.dat, how many ".tmp" files exist
        int expectMoney;  // what the load finds
    };
    const Case cases[] = {
        {"killed before the record: the old save", false, 2, 1250},
        {"killed after the record: the new save", true, 2, 1500},
        {"killed after the first rename: the new save", true, 1, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        QuietLog q;
        SaveData oldSave(q.log, At(dir)), newSave(q.log, At(dir));
        Cleared(oldSave, 1);
        Cleared(newSave, 2);
        ASSERT_TRUE(oldSave.Save());
        // What a commit of the new save leaves behind at the moment of the kill.
        if (c.newFiles == 1) {
            WriteBytes(dir.Path("player.dat"), newSave.PlayerDataBytes());  // already moved
            WriteBytes(dir.Path("stage.dat.tmp"), newSave.StageDataBytes());
        } else {
            WriteBytes(dir.Path("player.dat.tmp"), newSave.PlayerDataBytes());
            WriteBytes(dir.Path("stage.dat.tmp"), newSave.StageDataBytes());
        }
        if (c.record) {
            std::ofstream(dir.Path("save.commit")) << "player.dat\nstage.dat\n";
        }
        QuietLog q2;
        SaveData loaded(q2.log, At(dir));
        loaded.Load();
        EXPECT_EQ(loaded.playerData.money, c.expectMoney);
        EXPECT_EQ(loaded.flatClassInfo[0].clearRank, c.expectMoney == 1500 ? 2 : 1);
        EXPECT_FALSE(std::filesystem::exists(dir.Path("save.commit")));
        EXPECT_FALSE(std::filesystem::exists(dir.Path("stage.dat.tmp")));
        EXPECT_FALSE(std::filesystem::exists(dir.Path("player.dat.tmp")));
    }
}

TEST(SaveCommit, ARecordNamingAnythingButTheSaveFilesMovesNothing) {
    ScratchDir dir;
    QuietLog q;
    SaveData data(q.log, At(dir));
    ASSERT_TRUE(data.Save());
    WriteBytes(dir.Path("victim.tmp"), {1, 2, 3});
    std::ofstream(dir.Path("save.commit")) << "../victim\nvictim\n/etc/passwd\n";
    QuietLog q2;
    SaveData loaded(q2.log, At(dir));
    loaded.Load();
    EXPECT_EQ(q2.log.CountPart("is not a save file; left alone"), 3);
    EXPECT_TRUE(std::filesystem::exists(dir.Path("victim.tmp")));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("victim")));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("save.commit")));
}

TEST(SaveCommit, AFailedWriteBeforeTheCommitChangesNoFile) {
    ScratchDir dir;
    QuietLog q;
    SaveData oldSave(q.log, At(dir)), newSave(q.log, At(dir));
    Cleared(oldSave, 1);
    Cleared(newSave, 2);
    ASSERT_TRUE(oldSave.Save());
    std::filesystem::create_directory(dir.Path("ball.dat.tmp"));  // the new ball file cannot be written
    game::SaveResult r = newSave.Save();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.file, dir.Path("ball.dat"));
    for (const char* f : {"system.dat", "player.dat", "stage.dat"})
        EXPECT_FALSE(std::filesystem::exists(dir.Path(std::string(f) + ".tmp"))) << f;
    EXPECT_EQ(ReadBytes(dir.Path("player.dat")), oldSave.PlayerDataBytes());
    EXPECT_EQ(ReadBytes(dir.Path("stage.dat")), oldSave.StageDataBytes());
}

}  // namespace
}  // namespace savetest
