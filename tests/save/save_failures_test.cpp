// Save files that are cut short, full of garbage, unreadable or unwritable, and saves killed
// half-way: the game loads what it can, keeps the rest, and never leaves a half-written file.
#include <signal.h>
#include <sys/wait.h>

#include <map>
#include <random>

#include "save_test_support.h"

using namespace savetest;
using game::SaveData;

namespace {

struct CutCase {
    const char* file;
    size_t cut;           // bytes left in the file
    size_t readBytes;     // bytes of the layout that reach memory
    const char* missing;  // first field named in the error
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.file << " cut to " << c.cut;
}

class CutShort : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutShort, ReadsWhatIsThereKeepsTheRestAndLoadsTheOtherFiles) {
    const auto c = GetParam();
    ScratchDir dir;
    QuietLog q;
    SaveData saved(q.log, At(dir));
    Distinctive(saved, 1);
    ASSERT_TRUE(saved.Save());
    Bytes cut = ReadBytes(dir.Path(c.file));
    cut.resize(c.cut);
    WriteBytes(dir.Path(c.file), cut);

    QuietLog q2;
    SaveData loaded(q2.log, At(dir));
    loaded.Load();
    SaveData fresh(q2.log, At(dir));  // a new player's values
    fresh.playerData.money = fresh.playerData.FirstMoney();
    for (const auto& f : kFiles) {
        if (f == c.file) {
            Bytes expected = BytesOf(saved, f);
            Bytes tail = BytesOf(fresh, f);
            std::copy(tail.begin() + long(c.readBytes), tail.end(), expected.begin() + long(c.readBytes));
            EXPECT_EQ(BytesOf(loaded, f), expected) << f;
            EXPECT_EQ(ReadBytes(dir.Path(f)), cut) << "a cut file is not overwritten at load time";
        } else {
            EXPECT_EQ(BytesOf(loaded, f), BytesOf(saved, f)) << f;
        }
    }
    ASSERT_EQ(q2.log.ErrorCount(), 1);
    EXPECT_TRUE(q2.log.ContainsPart(dir.Path(c.file) + " ends after " + std::to_string(c.cut) + " bytes: '" +
                                    c.missing + "'"));
}

INSTANTIATE_TEST_SUITE_P(Files, CutShort,
                         ::testing::Values(CutCase{"system.dat", 12, 12, "seVolume"},
                                           CutCase{"player.dat", 20, 19, "holeInOneCount"},
                                           CutCase{"player.dat", 11, 8, "money"},
                                           CutCase{"player.dat", 0, 0, "version"},
                                           CutCase{"stage.dat", 100, 98, "special[5].clearRank"},
                                           CutCase{"ball.dat", 10, 8, "slot count"},
                                           CutCase{"click.dat", 0, 0, "version"},
                                           CutCase{"achievement.dat", 50, 50, "isUnlockAchievement[42]"}));

TEST(BadSaveFiles, GarbageLoadsWithoutHarmAndOutOfRangeValuesAreReplaced) {
    std::mt19937 rng(1234);
    for (int round = 0; round < 20; ++round) {
        ScratchDir dir;
        std::map<std::string, Bytes> junk;
        for (const auto& f : kFiles) {
            Bytes j(size_t(rng() % 1200));
            for (auto& b : j) b = uint8_t(rng());
            WriteBytes(dir.Path(f), j);
            junk[f] = j;
        }
        QuietLog q;
        SaveData data(q.log, At(dir));
        data.Load();
        EXPECT_GE(data.systemData.bgmVolume, 0);
        EXPECT_LE(data.systemData.bgmVolume, 100);
        EXPECT_GE(data.systemData.seVolume, 0);
        EXPECT_LE(data.systemData.seVolume, 100);
        EXPECT_GE(int(data.lastBallType), 0);
        EXPECT_LT(int(data.lastBallType), 3);
        // The count rules rewrite a file whose count could be read and is wrong; nothing else is
        // touched at load time.
        for (const auto& f : kFiles) {
            const Bytes& j = junk[f];
            int32_t count =
                j.size() >= 12 ? int32_t(j[8] | j[9] << 8 | j[10] << 16 | uint32_t(j[11]) << 24) : 0;
            bool rewritten = (f == "stage.dat" && j.size() >= 12 && count != 64) ||
                             (f == "ball.dat" && j.size() >= 12 && count != 3);
            Bytes expected = j;
            if (rewritten) {  // the layout, then the file's bytes past it
                expected = BytesOf(data, f);
                if (j.size() > expected.size()) expected.insert(expected.end(), j.begin() + long(expected.size()), j.end());
            }
            EXPECT_EQ(ReadBytes(dir.Path(f)), expected) << f << " in round " << round;
        }
    }
}

TEST(BadSaveFiles, AnUnreadableFileIsReportedAndLeftAloneWhileTheOthersLoad) {
    ScratchDir dir;
    QuietLog q;
    SaveData saved(q.log, At(dir));
    Distinctive(saved, 2);
    ASSERT_TRUE(saved.Save());
    std::filesystem::remove(dir.Path("stage.dat"));
    std::filesystem::create_directory(dir.Path("stage.dat"));  // cannot be read as a file

    QuietLog q2;
    SaveData loaded(q2.log, At(dir));
    loaded.Load();
    EXPECT_TRUE(q2.log.ContainsPart(dir.Path("stage.dat") + " could not be read"));
    EXPECT_FALSE(q2.log.ContainsPart("new stage data created."));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path("stage.dat")));
    EXPECT_EQ(loaded.flatClassInfo[5].clearRank, -1);
    EXPECT_EQ(loaded.PlayerDataBytes(), saved.PlayerDataBytes());
    EXPECT_EQ(loaded.BallDataBytes(), saved.BallDataBytes());
    EXPECT_EQ(loaded.AchievementDataBytes(), saved.AchievementDataBytes());
}

TEST(BadSaveFiles, AFolderThatCannotHoldFilesGivesTheCallerAnError) {
    ScratchDir dir;
    WriteBytes(dir.Path("not-a-folder"), {1});
    game::SaveLocation loc;
    loc.documentPath = dir.Path("not-a-folder") + "/";  // permission bits do not stop root; this does
    QuietLog q;
    SaveData data(q.log, loc);
    game::SaveResult r = data.Save();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.file, loc.documentPath + "system.dat");
    EXPECT_NE(r.error.find("Not a directory"), std::string::npos) << r.error;
    data.Load();  // every file is reported, none crashes the load
    EXPECT_EQ(q.log.CountPart("could not be read (Not a directory)"), 6);
    EXPECT_EQ(data.systemData.bgmVolume, 100);
}

TEST(BadSaveFiles, AFailedWriteStopsTheSequenceAndLeavesTheLaterFilesAsTheyWere) {
    ScratchDir dir;
    QuietLog q;
    SaveData old(q.log, At(dir));
    Distinctive(old, 0);
    ASSERT_TRUE(old.Save());
    std::filesystem::remove(dir.Path("stage.dat"));
    std::filesystem::create_directory(dir.Path("stage.dat"));  // the rename over it fails

    SaveData now(q.log, At(dir));
    Distinctive(now, 3);
    game::SaveResult r = now.Save();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.file, dir.Path("stage.dat"));
    EXPECT_EQ(ReadBytes(dir.Path("system.dat")), now.SystemDataBytes());
    EXPECT_EQ(ReadBytes(dir.Path("player.dat")), now.PlayerDataBytes());
    for (const char* f : {"ball.dat", "click.dat", "achievement.dat"})
        EXPECT_EQ(ReadBytes(dir.Path(f)), BytesOf(old, f)) << f;
    EXPECT_FALSE(std::filesystem::exists(dir.Path("stage.dat.tmp")));
}

// A child saves two states in turn; it is killed at random moments. Every file must always be
// one state or the other, whole.
TEST(BadSaveFiles, AKillInTheMiddleOfASaveLeavesEveryFileWhole) {
    ScratchDir dir;
    QuietLog q;
    SaveData a(q.log, At(dir)), b(q.log, At(dir));
    Distinctive(a, 0);
    Distinctive(b, 1);
    ASSERT_TRUE(a.Save());
    std::mt19937 rng(99);
    int partialSeen = 0;
    for (int round = 0; round < 25; ++round) {
        KillWhileSaving(
            [&] {
                b.Save();
                a.Save();
            },
            useconds_t(1000 + rng() % 30000));
        int fromB = 0;
        for (const auto& f : kFiles) {
            Bytes now = ReadBytes(dir.Path(f));
            bool isA = now == BytesOf(a, f), isB = now == BytesOf(b, f);
            EXPECT_TRUE(isA || isB) << f << " in round " << round << " is " << now.size()
                                    << " bytes of neither state";
            fromB += isB;
        }
        if (fromB != 0 && fromB != 6) ++partialSeen;
        QuietLog q2;
        SaveData loaded(q2.log, At(dir));
        loaded.Load();
        EXPECT_EQ(q2.log.ErrorCount(), 0);
    }
    // Not asserted (timing), but shown: how often the kill landed between two files.
    std::printf("kills between files: %d of 25\n", partialSeen);
}

}  // namespace
