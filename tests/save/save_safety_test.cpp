// Damaged save folders: entries that are not files, values out of range, files longer than
// their layout, planted temporary files, and saves that write only what changed.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "save_test_support.h"

using namespace savetest;
using game::SaveData;

namespace {

// lstat looks at the entry itself, so a link gives its own number and a missing entry gives 0.
// ChangedOnly compares the numbers before and after a save: a file replaced by a new one shows a
// new inode even if its bytes are equal, which a comparison of contents could not tell.
ino_t Inode(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Overwrites four bytes in little-endian order and keeps the length and the rest of the file. For
// example -3 becomes fd ff ff ff. The offset is not checked, so offset + 4 must lie within the
// file.
void PokeInt(const std::string& path, size_t offset, int32_t v) {
    Bytes b = ReadBytes(path);
    for (int i = 0; i < 4; ++i) b[offset + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
    WriteBytes(path, b);
}

// A hang must fail the test rather than the whole suite's time budget.
struct Watchdog {
    // When the time runs out SIGALRM ends the whole test process, as nothing here handles it. A
    // process has a single alarm, so two watchdogs must not overlap: the end of the inner one
    // would also disarm the outer.
    explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
    ~Watchdog() { ::alarm(0); }
};

// ---- entries that exist but are not readable files -------------------------------------------

struct OddEntry {
    const char* what;
    // Must be one of kFiles, because BytesOf takes an unknown name for achievement.dat.
    const char* file;
    // Called once the real save file has been removed, since creating a folder, a FIFO or a link
    // needs a free path.
    std::function<void(const std::string& path)> make;
    // Has to inspect the entry without opening it: reading a FIFO that has no writer would block
    // the test itself.
    std::function<bool(const std::string& path)> stillThere;
};

// GoogleTest finds this overload through the argument's type and names the case with it, where it
// would otherwise dump the raw bytes of the struct.
void PrintTo(const OddEntry& c, std::ostream* os) {
    *os << c.what << " as " << c.file;
}

bool IsFifo(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}
// With stat in place of lstat the answer would be about the target, a device or a folder here, and
// a link would never be recognised.
bool IsLink(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The kinds fail in different ways: a FIFO without a writer blocks whoever opens it for reading,
// /dev/zero delivers bytes without end, and a folder has no bytes to read at all.
const OddEntry kOddEntries[] = {
    {"a folder", "player.dat", [](const std::string& p) { std::filesystem::create_directory(p); },
     [](const std::string& p) { return std::filesystem::is_directory(p); }},
    {"a FIFO", "player.dat", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, IsFifo},
    {"a FIFO", "stage.dat", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, IsFifo},
    {"a link to /dev/zero", "player.dat", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
     IsLink},
    {"a link to /dev/zero", "achievement.dat",
     [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }, IsLink},
    {"a link to a folder", "system.dat", [](const std::string& p) { std::filesystem::create_directory_symlink("/", p); },
     IsLink},
};

class OddSaveEntry : public ::testing::TestWithParam<OddEntry> {};

TEST_P(OddSaveEntry, IsReportedOnceAndLeftAloneWhileTheOtherFilesLoadAndSave) {
    const OddEntry& c = GetParam();
    ScratchDir dir;
    QuietLog q;
    SaveData saved(q.log, At(dir));
    // Every file gets values other than the defaults, so a file that silently fell back to its
    // defaults would show in the comparison after the load.
    Distinctive(saved, 0);
    ASSERT_TRUE(saved.Save());
    std::filesystem::remove(dir.Path(c.file));
    c.make(dir.Path(c.file));

    QuietLog q2;
    SaveData loaded(q2.log, At(dir));
    {
        Watchdog dog(20);
        loaded.Load();
    }
    // One line in all, so the five healthy files must load without any complaint.
    EXPECT_EQ(q2.log.ErrorCount(), 1);
    EXPECT_EQ(q2.log.CountPart(dir.Path(c.file) + " could not be read"), 1);
    EXPECT_TRUE(loaded.IsLeftAlone(c.file));
    if (std::string(c.file) == "player.dat") {
        // Distinctive saved 5000, so 1000 can only come from the defaults of a new player and not
        // from the file that was removed.
        EXPECT_EQ(loaded.playerData.money, 1000) << "a new player's coins";
    }
    for (const auto& f : kFiles) {
        // The odd file is skipped because its part of the loaded state holds defaults and so
        // differs from what was saved.
        if (f == c.file) continue;
        EXPECT_EQ(BytesOf(loaded, f), BytesOf(saved, f)) << f;
    }

    // Two saves: the others are written, the odd entry is never replaced and not reported again.
    loaded.playerData.playCount = 9;
    // Distinctive left this rank at 0 and achievement 8 locked, so both are real changes. Where
    // the odd entry stands for player.dat, stage.dat or achievement.dat, the save therefore has
    // new values for it and must still leave it alone.
    loaded.flatClassInfo[0].clearRank = 2;
    loaded.achievementData.SetUnlockAchievement(8, true);
    {
        Watchdog dog(20);
        // The save counts as successful although one file is left out, and the second call must
        // give the same answer as the first.
        EXPECT_TRUE(loaded.Save());
        EXPECT_TRUE(loaded.Save());
    }
    EXPECT_TRUE(c.stillThere(dir.Path(c.file))) << c.what << " was replaced";
    for (const auto& f : kFiles) {
        if (f == c.file) continue;
        EXPECT_EQ(ReadBytes(dir.Path(f)), BytesOf(loaded, f)) << f;
    }
    EXPECT_EQ(q2.log.ErrorCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddSaveEntry, ::testing::ValuesIn(kOddEntries));

// ---- values out of range -----------------------------------------------------------------------

struct Poke {
    // Counted from the start of the file. The rank of special[63] in stage.dat, for instance, is
    // 12 bytes of version and count, 63 rows of 15 bytes, 10 to pass the flat and updown entries
    // and 1 to pass the bool, which gives 968.
    size_t offset;
    int32_t value;
};

struct RangeCase {
    const char* file;
    // The order here is free, as the pokes do not overlap. The error line follows the order of the
    // fields: playCount is poked before money in one case, yet money is named first.
    std::vector<Poke> pokes;
    // Reads one field only. Where a case pokes two, the other is checked through the text in fix.
    std::function<int32_t(const SaveData&)> read;
    int32_t expect;
    const char* fix;  // part of the one error line
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.file << " " << c.fix;
}

// Offsets: 8-byte version first; player: money 8, three bools, then the counters from 15;
// stage: count at 8, entries of 5 bytes (bool, rank) from 12, interleaved flat/updown/special.
const RangeCase kRangeCases[] = {
    {"player.dat", {{8, -998852765}}, [](const SaveData& d) { return d.playerData.money; }, 0,
     "money -998852765 -> 0"},
    {"player.dat", {{8, 1000000}}, [](const SaveData& d) { return d.playerData.money; }, 999999,
     "money 1000000 -> 999999"},
    {"player.dat", {{15, -5}, {8, -1}}, [](const SaveData& d) { return d.playerData.playCount; }, 0,
     "money -1 -> 0, playCount -5 -> 0"},
    {"player.dat", {{43, 2000000}}, [](const SaveData& d) { return d.playerData.coinGetCount; }, 999999,
     "coinGetCount 2000000 -> 999999"},
    {"player.dat", {{71, -1}}, [](const SaveData& d) { return d.playerData.totalGoldPinCount; }, 0,
     "totalGoldPinCount -1 -> 0"},
    {"stage.dat", {{13, 637329217}}, [](const SaveData& d) { return d.flatClassInfo[0].clearRank; }, 3,
     "flat[0].clearRank 637329217 -> 3"},
    {"stage.dat", {{12 + 63 * 15 + 10 + 1, -7}}, [](const SaveData& d) { return d.specialClassInfo[63].clearRank; },
     -1, "special[63].clearRank -7 -> -1"},
    {"ball.dat", {{16, -2098042850}}, [](const SaveData& d) { return d.powerBallInfo.life; }, 0,
     "powerBallInfo.life -2098042850 -> 0"},
    {"ball.dat", {{20, 11}}, [](const SaveData& d) { return d.aimBallInfo.life; }, 10, "aimBallInfo.life 11 -> 10"},
    {"ball.dat", {{24, 7}}, [](const SaveData& d) { return int32_t(d.lastBallType); }, 0, "lastBallType 7 -> 0"},
    {"click.dat", {{8, -3}}, [](const SaveData& d) { return d.oneClickData.clickCount; }, 0, "clickCount -3 -> 0"},
    {"click.dat", {{8, 99}}, [](const SaveData& d) { return d.oneClickData.clickCount; }, 4, "clickCount 99 -> 4"},
    {"system.dat", {{8, 300}, {12, -2}}, [](const SaveData& d) { return d.systemData.seVolume; }, 0,
     "bgmVolume 300 -> 100, seVolume -2 -> 0"},
};

class OutOfRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(OutOfRange, IsBroughtIntoRangeWithOneErrorLinePerFileAndSavedSo) {
    const RangeCase& c = GetParam();
    ScratchDir dir;
    QuietLog q;
    SaveData saved(q.log, At(dir));
    Distinctive(saved, 0);
    ASSERT_TRUE(saved.Save());
    for (const Poke& p : c.pokes) PokeInt(dir.Path(c.file), p.offset, p.value);

    QuietLog q2;
    SaveData loaded(q2.log, At(dir));
    // SetMaxLives has not been called, so the lives are held to the built-in maximum: the aim
    // ball's 11 comes down to 10.
    loaded.Load();
    EXPECT_EQ(c.read(loaded), c.expect);
    // ASSERT stops the test when nothing was logged, because the failure message below takes the
    // last line and back() on an empty list is undefined.
    ASSERT_EQ(q2.log.ErrorCount(), 1);
    EXPECT_TRUE(q2.log.ContainsPart(dir.Path(c.file) + ": values out of range brought into range: " + c.fix))
        << q2.Lines().back();
    ASSERT_TRUE(loaded.Save());
    // The correction happens in memory during the load. The save has to see that it differs from
    // the bytes on disk, or the bad value would stay in the file.
    EXPECT_EQ(ReadBytes(dir.Path(c.file)), BytesOf(loaded, c.file)) << "the fixed values are what is saved";
}

INSTANTIATE_TEST_SUITE_P(Fields, OutOfRange, ::testing::ValuesIn(kRangeCases));

TEST(OutOfRangeLives, AreKeptWithinTheMaximumTheBallDataGives) {
    ScratchDir dir;
    QuietLog q;
    SaveData saved(q.log, At(dir));
    saved.normalBallInfo.life = 30;
    saved.powerBallInfo.life = -1;  // the designer's "full", resolved by the ball slot
    saved.aimBallInfo.life = 30;
    ASSERT_TRUE(saved.Save());
    QuietLog q2;
    SaveData loaded(q2.log, At(dir));
    // The order is normal, power, aim, and the call must come before Load, which applies the
    // limits. The normal ball's 30 fits under 40, the aim ball's 30 is cut to 25, and -1 is kept
    // although other negative lives become 0.
    loaded.SetMaxLives({40, 5, 25});
    loaded.Load();
    EXPECT_EQ(loaded.normalBallInfo.life, 30);
    EXPECT_EQ(loaded.powerBallInfo.life, -1);
    EXPECT_EQ(loaded.aimBallInfo.life, 25);
    // One file had one value corrected. A second line would mean that the 30 or the -1 had been
    // treated as out of range too.
    EXPECT_EQ(q2.log.ErrorCount(), 1);
}

// ---- files longer than their layout ------------------------------------------------------------

struct TailCase {
    const char* file;
    size_t extra;
};

void PrintTo(const TailCase& c, std::ostream* os) {
    *os << c.file << " and " << c.extra << " bytes more";
}

class LongerFile : public ::testing::TestWithParam<TailCase> {};

TEST_P(LongerFile, KeepsItsTrailingBytesThroughEverySave) {
    const TailCase c = GetParam();
    ScratchDir dir;
    QuietLog q;
    SaveData saved(q.log, At(dir));
    Distinctive(saved, 0);
    ASSERT_TRUE(saved.Save());
    Bytes tail(c.extra);
    // The pattern runs a0, a7, ae and wraps at 256. As 7 is odd it repeats only after 256 bytes,
    // so a tail that was shifted, cut or filled with zeros does not compare equal.
    for (size_t i = 0; i < tail.size(); ++i) tail[i] = uint8_t(0xa0 + i * 7);
    Bytes file = ReadBytes(dir.Path(c.file));
    file.insert(file.end(), tail.begin(), tail.end());
    WriteBytes(dir.Path(c.file), file);

    QuietLog q2;
    SaveData loaded(q2.log, At(dir));
    loaded.Load();
    // Bytes beyond the layout are no error; they are carried along without a word in the error
    // log.
    EXPECT_EQ(q2.log.ErrorCount(), 0);
    // Change every file, so each is written.
    loaded.systemData.seVolume = 11;
    loaded.playerData.money = 77;
    // Distinctive gave flat[3] rank 3, so 0 changes the bytes of stage.dat.
    loaded.flatClassInfo[3].clearRank = 0;
    loaded.aimBallInfo.life = 1;
    loaded.oneClickData.clickCount = 3;
    loaded.achievementData.SetUnlockAchievement(99, true);
    ASSERT_TRUE(loaded.Save());
    // The layout part must hold the new values and the tail the old bytes, directly one after the
    // other.
    Bytes expected = BytesOf(loaded, c.file);
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(ReadBytes(dir.Path(c.file)), expected);
}

INSTANTIATE_TEST_SUITE_P(Files, LongerFile,
                         ::testing::Values(TailCase{"system.dat", 5}, TailCase{"player.dat", 1},
                                           TailCase{"stage.dat", 300}, TailCase{"ball.dat", 12},
                                           TailCase{"click.dat", 28}, TailCase{"achievement.dat", 4096}));

TEST(LongerFile, IsReadOnlyAsFarAsTheLayoutAndABoundedTail) {
    ScratchDir dir;
    QuietLog q;
    SaveData saved(q.log, At(dir));
    Distinctive(saved, 0);
    ASSERT_TRUE(saved.Save());
    Bytes file = ReadBytes(dir.Path("click.dat"));
    // The layout of click.dat is 12 bytes, 8 of version and 4 of count. The file is filled up to
    // 1000 bytes more than the load is willing to keep.
    file.resize(12 + SaveData::MaxTailBytes + 1000, 0x5a);
    WriteBytes(dir.Path("click.dat"), file);

    QuietLog q2;
    SaveData loaded(q2.log, At(dir));
    loaded.Load();
    EXPECT_EQ(loaded.oneClickData.clickCount, 1);
    // The message gives the full size on disk, not the number of bytes that were read.
    EXPECT_EQ(q2.log.CountPart(dir.Path("click.dat") + " is " + std::to_string(file.size()) + " bytes"), 1);
    ASSERT_TRUE(loaded.Save());
    // Shrinks the expected bytes to the layout and the longest tail kept: the 1000 bytes beyond
    // that are gone after the save, though no value was changed.
    file.resize(12 + SaveData::MaxTailBytes);
    EXPECT_EQ(ReadBytes(dir.Path("click.dat")), file);
}

// ---- the temporary file of the atomic write ----------------------------------------------------

struct Planted {
    const char* what;
    bool afterLoad;  // planted between the load and the save, not left from before the start
    // Gets the temporary path and a file in another folder. The stale file cases need only the
    // first.
    std::function<void(const std::string& tmp, const std::string& victim)> plant;
};

// The same description occurs with both times of planting, so the time is needed to tell the cases
// apart.
void PrintTo(const Planted& c, std::ostream* os) {
    *os << c.what << (c.afterLoad ? " after the load" : " before the start");
}

// What is planted before the start has to be cleared by the load, while what is planted after it
// meets the save directly. Both links lead out of the save folder, where a write that followed
// them would change or create a file.
const Planted kPlanted[] = {
    {"a link to another file", false,
     [](const std::string& tmp, const std::string& victim) { std::filesystem::create_symlink(victim, tmp); }},
    {"a link to another file", true,
     [](const std::string& tmp, const std::string& victim) { std::filesystem::create_symlink(victim, tmp); }},
    {"a stale temporary file", false, [](const std::string& tmp, const std::string&) { WriteBytes(tmp, Bytes(5, 1)); }},
    {"a stale temporary file", true, [](const std::string& tmp, const std::string&) { WriteBytes(tmp, Bytes(5, 1)); }},
    {"a dangling link", true,
     [](const std::string& tmp, const std::string& victim) { std::filesystem::create_symlink(victim + ".gone", tmp); }},
};

class PlantedTemporary : public ::testing::TestWithParam<Planted> {};

TEST_P(PlantedTemporary, IsNeverWrittenThroughAndLeavesNoTemporaryBehind) {
    const Planted& c = GetParam();
    ScratchDir dir;
    ScratchDir other;
    const std::string victim = other.Path("victim.txt");
    const Bytes victimBytes = {'k', 'e', 'e', 'p'};
    WriteBytes(victim, victimBytes);
    QuietLog q;
    {
        SaveData first(q.log, At(dir));
        ASSERT_TRUE(first.Save());
    }
    const std::string tmp = dir.Path("system.dat.tmp");
    if (!c.afterLoad) c.plant(tmp, victim);
    SaveData data(q.log, At(dir));
    data.Load();
    if (!c.afterLoad) {
        // symlink_status does not follow links. A plain exists on the path would call a dangling
        // link absent and let it pass.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(tmp))) << "removed at start";
        EXPECT_TRUE(q.log.Contains("removed " + tmp + ", left by an interrupted save"));
    }
    if (c.afterLoad) c.plant(tmp, victim);
    // Gives the save a reason to write system.dat, the file whose temporary path was planted.
    data.systemData.bgmVolume = 12;
    ASSERT_TRUE(data.Save());
    EXPECT_EQ(ReadBytes(victim), victimBytes);
    // If the planted link were renamed into place, the save file itself would become a link to the
    // victim.
    EXPECT_FALSE(IsLink(dir.Path("system.dat")));
    EXPECT_EQ(ReadBytes(dir.Path("system.dat")), data.SystemDataBytes());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(tmp)));
    // Opening a dangling link for writing would create its target. Only the last kind points
    // there; for the others this holds anyway.
    EXPECT_FALSE(std::filesystem::exists(victim + ".gone"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlantedTemporary, ::testing::ValuesIn(kPlanted));

// ---- only what changed is written ---------------------------------------------------------------

struct ChangeCase {
    const char* what;
    std::function<void(SaveData&)> change;
    // The files the save must replace. An empty list also means that the folder is not synced.
    std::vector<std::string> written;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.what;
}

const ChangeCase kChanges[] = {
    {"nothing", [](SaveData&) {}, {}},
    {"money and the pin count (a throw)",
     [](SaveData& d) {
         d.playerData.money += 3;
         d.playerData.totalPinCount += 3;
     },
     {"player.dat"}},
    {"a clear rank and a life",
     [](SaveData& d) {
         d.flatClassInfo[2].clearRank = 3;
         d.powerBallInfo.life -= 1;
     },
     {"stage.dat", "ball.dat"}},
    {"a value changed and changed back",
     [](SaveData& d) {
         // The value is restored before the save, so only a comparison of bytes gets this right; a
         // mark set on every assignment would cause a needless write.
         int32_t was = d.systemData.bgmVolume;
         d.systemData.bgmVolume = 99;
         d.systemData.bgmVolume = was;
     },
     {}},
    {"everything",
     [](SaveData& d) {
         d.systemData.flag = 1;
         d.playerData.money = 5;
         d.specialClassInfo[1].isUnlock = true;
         d.lastBallType = game::BallParamType::Power;
         d.oneClickData.clickCount = 4;
         d.achievementData.SetUnlockAchievement(1, true);
     },
     kFiles},
};

class ChangedOnly : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedOnly, ASaveReplacesOnlyTheFilesWhoseBytesChangedAndSyncsTheFolderOnce) {
    const ChangeCase& c = GetParam();
    ScratchDir dir;
    QuietLog q;
    {
        SaveData first(q.log, At(dir));
        Distinctive(first, 0);
        ASSERT_TRUE(first.Save());
    }
    SaveData data(q.log, At(dir));
    data.Load();
    std::map<std::string, ino_t> before;
    // Taken after the load and before the change, so that a difference can only come from the
    // save.
    for (const auto& f : kFiles) before[f] = Inode(dir.Path(f));
    c.change(data);
    ASSERT_TRUE(data.Save());
    for (const auto& f : kFiles) {
        bool expectWritten = std::find(c.written.begin(), c.written.end(), f) != c.written.end();
        // Checks both directions: a changed file has to be replaced and an unchanged one has to
        // keep its inode.
        EXPECT_EQ(Inode(dir.Path(f)) != before[f], expectWritten) << f;
        EXPECT_EQ(ReadBytes(dir.Path(f)), BytesOf(data, f)) << f;
    }
    EXPECT_EQ(data.stats().filesWritten, int(c.written.size()));
    // The number of files does not matter: six written files share one sync, and a save that
    // writes nothing makes none.
    EXPECT_EQ(data.stats().folderSyncs, c.written.empty() ? 0 : 1);
    // A second save of the same values writes nothing.
    ASSERT_TRUE(data.Save());
    // The counters run on over the life of the SaveData, so an unchanged total shows that the
    // second save wrote nothing.
    EXPECT_EQ(data.stats().filesWritten, int(c.written.size()));
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedOnly, ::testing::ValuesIn(kChanges));

TEST(ChangedOnly, AFileRemovedSinceTheLastSaveIsWrittenAgain) {
    ScratchDir dir;
    QuietLog q;
    SaveData data(q.log, At(dir));
    data.Load();
    EXPECT_EQ(data.stats().filesWritten, 6);
    EXPECT_EQ(data.stats().folderSyncs, 1) << "the first launch creates six files with one folder sync";
    // The values in memory still equal those last saved, so comparing bytes alone would skip the
    // file; the save must also notice that it is gone.
    std::filesystem::remove(dir.Path("click.dat"));
    ASSERT_TRUE(data.Save());
    EXPECT_EQ(ReadBytes(dir.Path("click.dat")), data.OneClickDataBytes());
    EXPECT_EQ(data.stats().filesWritten, 6 + 1);  // six created at load, then the lost one
}

}  // namespace
