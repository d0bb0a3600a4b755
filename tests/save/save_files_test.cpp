// The save files: first launch, byte layouts, the count rules of the stage and ball files, and the
// push file.
#include "save_test_support.h"

using namespace savetest;
using game::SaveData;

namespace {

// The order matters: the first-launch test pairs entry i with sizes[i]. The push file is not
// listed because a load must never create it.
const char* kGameFiles[] = {"system.dat", "player.dat", "stage.dat",
                            "ball.dat",   "click.dat",  "achievement.dat"};

// Expected layouts start from these eight bytes, so payload byte n sits at index 8 + n of the
// file.
Bytes Head() {
    return Bytes(8, 0);
}  // the version double 0.0

// Loading from an empty directory has to write the defaults to disk as well as set them in memory.
// A second instance then loads the same directory to show that those files are accepted as they
// stand.
TEST(SaveFiles, FirstLaunchCreatesSixFilesOfTheLayoutSizes) {
    ScratchDir dir;
    QuietLog q;
    SaveData data(q.log, At(dir));
    data.Load();

    // Each size is the 8-byte version plus the payload: system 8+4+4+1 = 17, player 8+4+3+15*4 =
    // 75, stage 8+4+64*3*5 = 972, ball 8+5*4 = 28, click 8+4 = 12, achievement 8+100 = 108. A new
    // field changes these numbers and the hand-built layouts below.
    const size_t sizes[] = {17, 75, 972, 28, 12, 108};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ReadBytes(dir.Path(kGameFiles[i])).size(), sizes[i]) << kGameFiles[i];
    // This counts every directory entry whatever its name, so one leftover file would make it 7.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.dir()), {}), 6)
        << "no temporary files left";

    Bytes player = ReadBytes(dir.Path("player.dat"));
    // Integers are stored low byte first: 0xe8 + 3*256 = 232 + 768 = 1000.
    EXPECT_EQ(Bytes(player.begin() + 8, player.begin() + 12), (Bytes{0xe8, 0x03, 0, 0}));  // 1000 coins
    EXPECT_EQ(data.playerData.money, 1000);

    // The whole log is compared, so an extra line or a changed order fails too. The click and
    // achievement loads log no path line.
    std::vector<std::string> expected = {"LoadSystemData = " + dir.Path("system.dat"),
                                         "new system data created.",
                                         "LoadPlayerData = " + dir.Path("player.dat"),
                                         "new player data created.",
                                         "LoadStageData = " + dir.Path("stage.dat"),
                                         "new stage data created.",
                                         "LoadBallData = " + dir.Path("ball.dat"),
                                         "new ball data created.",
                                         "new oneclick data created.",
                                         "new achievement data created."};
    EXPECT_EQ(q.Lines(), expected);

    // A second launch reads them back without creating anything.
    QuietLog q2;
    SaveData again(q2.log, At(dir));
    again.Load();
    EXPECT_EQ(again.playerData.money, 1000);
    EXPECT_FALSE(q2.log.ContainsPart("created"));
    EXPECT_EQ(q2.log.ErrorCount(), 0);
}

// The expected bytes are built by hand rather than taken from the SaveData byte methods, since a
// mistake shared by writer and reader would survive a plain round trip.
TEST(SaveFiles, WritesTheExactLayoutsAndReadsThemBack) {
    ScratchDir dir;
    QuietLog q;
    SaveData data(q.log, At(dir));
    data.systemData.bgmVolume = 55;
    data.systemData.seVolume = 30;
    data.systemData.flag = 7;
    auto& p = data.playerData;
    p.money = 123456;
    p.isTutorialPlayed = true;
    p.isFirstStart = true;  // never written
    p.isBallSelectUsed = true;
    // The counters get 1 to 15 in file order, which lets one loop build the expected bytes and
    // makes any two swapped fields show up.
    p.playCount = 1, p.holeInOneCount = 2, p.repairCount = 3, p.powerBallUseCount = 4, p.aimBallUseCount = 5;
    p.spinCount = 6, p.objectDestroyCount = 7, p.coinGetCount = 8;
    p.starCount = {9, 10, 11};
    p.strikeCount = 12, p.spareCount = 13, p.totalPinCount = 14, p.totalGoldPinCount = 15;
    data.flatClassInfo[0] = {true, 3};
    // Unlocked with rank -1 is a stage that is open but not yet cleared, which is a different
    // state from rank 0.
    data.updownClassInfo[0] = {true, -1};
    data.specialClassInfo[1] = {true, 2};
    data.normalBallInfo.life = 10;
    data.powerBallInfo.life = 7;
    data.aimBallInfo.life = 4;
    data.lastBallType = game::BallParamType::Aim;
    data.oneClickData.clickCount = 3;
    data.achievementData.SetUnlockAchievement(0, true);
    data.achievementData.SetUnlockAchievement(99, true);
    ASSERT_TRUE(data.Save());

    Bytes system = Head();
    for (uint8_t b : {55, 0, 0, 0, 30, 0, 0, 0, 7}) system.push_back(b);
    EXPECT_EQ(ReadBytes(dir.Path("system.dat")), system);

    Bytes player = Head();
    // 123456 is 0x0001e240, low byte first. Of the three flag bytes after it, the middle one stays
    // 0 although isFirstStart was set.
    for (uint8_t b : {0x40, 0xe2, 0x01, 0x00, 1, 0, 1}) player.push_back(b);
    for (int v = 1; v <= 15; ++v) Int(player, v);
    EXPECT_EQ(ReadBytes(dir.Path("player.dat")), player);

    Bytes stage = Head();
    Int(stage, 64);
    // An entry is one unlock byte and a 4-byte rank, where -1 is four 0xff bytes. Entries go stage
    // by stage, flat then updown then special, not one class after another.
    for (uint8_t b : {1, 3, 0, 0, 0, /**/ 1, 0xff, 0xff, 0xff, 0xff, /**/ 0, 0xff, 0xff, 0xff, 0xff})
        stage.push_back(b);
    // This is stage 1. specialClassInfo[1] is entry 1*3+2 = 5, hence the last of these three.
    for (uint8_t b : {0, 0xff, 0xff, 0xff, 0xff, /**/ 0, 0xff, 0xff, 0xff, 0xff, /**/ 1, 2, 0, 0, 0})
        stage.push_back(b);
    for (int entry = 6; entry < 64 * 3; ++entry)  // the rest: locked, never cleared
        for (uint8_t b : {0, 0xff, 0xff, 0xff, 0xff}) stage.push_back(b);
    // Checks the hand-built array itself: 12 header bytes + 6*5 + 186*5 = 972.
    ASSERT_EQ(stage.size(), 972u);
    EXPECT_EQ(ReadBytes(dir.Path("stage.dat")), stage);

    Bytes ball = Head();
    // The slot count 3, the normal, power and aim lives, then the last ball type, where Aim is
    // stored as 2.
    for (int v : {3, 10, 7, 4, 2}) Int(ball, v);
    EXPECT_EQ(ReadBytes(dir.Path("ball.dat")), ball);

    Bytes click = Head();
    for (uint8_t b : {3, 0, 0, 0}) click.push_back(b);
    EXPECT_EQ(ReadBytes(dir.Path("click.dat")), click);

    Bytes ach = Head();
    Zeros(ach, 100);
    // One byte per achievement: index 0 lands at 8 and index 99 at 8+99 = 107, so both ends of the
    // table are pinned.
    ach[8] = 1;
    ach[107] = 1;
    EXPECT_EQ(ReadBytes(dir.Path("achievement.dat")), ach);

    QuietLog q2;
    SaveData back(q2.log, At(dir));
    back.Load();
    EXPECT_EQ(q2.log.ErrorCount(), 0);
    EXPECT_EQ(back.SystemDataBytes(), system);
    EXPECT_EQ(back.PlayerDataBytes(), player);
    EXPECT_EQ(back.StageDataBytes(), stage);
    EXPECT_EQ(back.BallDataBytes(), ball);
    EXPECT_EQ(back.OneClickDataBytes(), click);
    EXPECT_EQ(back.AchievementDataBytes(), ach);
    EXPECT_FALSE(back.playerData.isFirstStart);
}

TEST(SaveFiles, AShorterOldFileIsReplacedWholeAndALongerOneKeepsItsTail) {
    ScratchDir dir;
    QuietLog q;
    SaveData data(q.log, At(dir));
    data.oneClickData.clickCount = 3;
    // The click layout is 12 bytes, so the last 28 of these 40 lie past it and must survive the
    // save.
    Bytes longer(40, 0xab);
    WriteBytes(dir.Path("click.dat"), longer);
    ASSERT_TRUE(data.SaveOneClickData());
    Bytes expected = data.OneClickDataBytes();
    expected.insert(expected.end(), longer.begin() + 12, longer.end());
    EXPECT_EQ(ReadBytes(dir.Path("click.dat")), expected);
    // Three bytes are fewer than even the version takes; the save still has to produce the full
    // 17-byte file.
    WriteBytes(dir.Path("system.dat"), Bytes(3, 0xcd));
    ASSERT_TRUE(data.SaveSystemData());
    EXPECT_EQ(ReadBytes(dir.Path("system.dat")), data.SystemDataBytes());
}

// Stage files of other entry counts: what is read, and the rewrite with 64.
struct StageCountCase {
    int count;
    int entriesInFile;  // index steps actually present
    int expectRead;     // steps that reach memory
    bool expectError;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StageCountCase. Without it a failing case is printed as raw bytes.
void PrintTo(const StageCountCase& c, std::ostream* os) {
    *os << "count " << c.count;
}

class StageCount : public ::testing::TestWithParam<StageCountCase> {};

// The count in the file limits how many stages are read, capped at 64, with zero and negative
// counts reading none. The load then writes the file back from memory with the count set to 64.
TEST_P(StageCount, ReadsWhatTheCountAllowsAndRewritesWith64) {
    const auto c = GetParam();
    ScratchDir dir;
    Bytes file = Head();
    Int(file, c.count);
    for (int i = 0; i < c.entriesInFile; ++i)
        for (int k = 0; k < 3; ++k) {
            file.push_back(1);
            // Neighbouring stages and classes get different ranks, so a read shifted by one entry
            // is caught. Stage 5, for example, holds 1, 2, 3.
            Int(file, (i + k) % 4);  // rank by stage and class
        }
    WriteBytes(dir.Path("stage.dat"), file);

    QuietLog q;
    SaveData data(q.log, At(dir));
    // A marker for stages the count does not cover: the load must leave them alone, not reset them
    // to -1. With count 70 stage 63 is read, and the marker is overwritten by (63+0)%4 = 3.
    data.flatClassInfo[63].clearRank = 2;  // in memory before loading
    data.LoadStageData();
    for (int i = 0; i < 64; ++i) {
        bool read = i < c.expectRead;
        EXPECT_EQ(data.flatClassInfo[size_t(i)].isUnlock, read) << i;
        // Special is the third class, k = 2, hence (i + 2) % 4. Stages that were not read keep the
        // -1 of a new SaveData.
        EXPECT_EQ(data.specialClassInfo[size_t(i)].clearRank, read ? (i + 2) % 4 : -1) << i;
    }
    if (c.expectRead < 64) {
        EXPECT_EQ(data.flatClassInfo[63].clearRank, 2);
    }
    // Only a count above 64 is an error; smaller counts are corrected without one.
    EXPECT_EQ(q.log.ErrorCount() > 0, c.expectError);
    Bytes now = ReadBytes(dir.Path("stage.dat"));
    // Count 10 gives a file of 12+10*15 = 162 bytes, which grows to 972. Count 70 gives 12+70*15 =
    // 1062, which keeps its length.
    ASSERT_EQ(now.size(), std::max<size_t>(972, file.size()));
    EXPECT_EQ(Bytes(now.begin() + 8, now.begin() + 12), (Bytes{64, 0, 0, 0}));
    EXPECT_EQ(Bytes(now.begin(), now.begin() + 972), data.StageDataBytes());
    // Entries past the 64th stay in the file as trailing bytes, which nothing reads.
    EXPECT_EQ(Bytes(now.begin() + 972, now.end()), Bytes(file.begin() + std::min<long>(972, long(file.size())), file.end()));
}

INSTANTIATE_TEST_SUITE_P(Counts, StageCount,
                         ::testing::Values(StageCountCase{10, 10, 10, false},
                                           StageCountCase{70, 70, 64, true}, StageCountCase{0, 0, 0, false},
                                           StageCountCase{-3, 0, 0, false}));

TEST(SaveFiles, BallFileWithTwoSlotsStillReadsThreeLivesAndIsRewritten) {
    ScratchDir dir;
    Bytes file = Head();
    // The slot count 2 does not shorten the layout: three lives follow, then type 1, which is
    // Power. Only the count differs after the load.
    for (int v : {2, 9, 8, 7, 1}) Int(file, v);
    WriteBytes(dir.Path("ball.dat"), file);
    QuietLog q;
    SaveData data(q.log, At(dir));
    data.LoadBallData();
    EXPECT_EQ(data.normalBallInfo.life, 9);
    EXPECT_EQ(data.powerBallInfo.life, 8);
    EXPECT_EQ(data.aimBallInfo.life, 7);
    EXPECT_EQ(data.lastBallType, game::BallParamType::Power);
    Bytes expected = Head();
    for (int v : {3, 9, 8, 7, 1}) Int(expected, v);
    EXPECT_EQ(ReadBytes(dir.Path("ball.dat")), expected);
}

TEST(SaveFiles, VersionOtherThanZeroIsLoggedAndReadWithTheSameLayout) {
    ScratchDir dir;
    Bytes file = {0, 0, 0, 0, 0, 0, 0xf0, 0x3f};  // 1.0
    for (int v : {40, 60}) Int(file, v);
    file.push_back(0);
    WriteBytes(dir.Path("system.dat"), file);
    QuietLog q;
    SaveData data(q.log, At(dir));
    data.LoadSystemData();
    EXPECT_TRUE(q.log.Contains("system data version is different."));
    EXPECT_EQ(data.systemData.bgmVolume, 40);
    EXPECT_EQ(data.systemData.seVolume, 60);
    EXPECT_EQ(ReadBytes(dir.Path("system.dat")), file) << "not rewritten";
}

// ---- push file ----------------------------------------------------------------------------------

game::SaveLocation AndroidAt(const ScratchDir& d) {
    // pushDirectory has no trailing slash; the separator before the file name is added when the
    // path is built. appDataPath need not exist, as it is only expected in the log.
    game::SaveLocation loc = At(d);
    loc.hasPushFile = true;
    loc.pushDirectory = d.dir().string();
    loc.appDataPath = "app-data";
    loc.persistentDataPath = d.dir().string();
    return loc;
}

TEST(PushFile, MissingIsReportedWithItsPathsAndNeverCreated) {
    ScratchDir dir;
    QuietLog q;
    SaveData data(q.log, AndroidAt(dir));
    data.LoadPushNotice();
    const std::string path = dir.dir().string() + "/push_notice_data.dat";
    EXPECT_EQ(q.Lines(), (std::vector<std::string>{"push notification file is not found.",
                                                   "push notification path:" + path,
                                                   "push notification checkpath:app-data",
                                                   "push notification checkpath2:" + dir.dir().string(),
                                                   "push notification checkpath3:" + dir.dir().string()}));
    // Without clearing, the line logged by the load would satisfy the check on the save below.
    q.log.ClearCaptured();
    // Saving with no push file counts as success, so callers must not take true to mean that
    // something was written.
    EXPECT_TRUE(data.SavePushNotice());
    EXPECT_TRUE(q.log.Contains("push notification file is not found."));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PushFile, ReadsThreeBytesAndWritesTheLowBitsInPlace) {
    ScratchDir dir;
    const std::string path = dir.dir().string() + "/push_notice_data.dat";
    // 200 is above 127, so it shows that the bytes are read as unsigned. The fourth byte must come
    // through the save unchanged.
    WriteBytes(path, {5, 200, 0, 0x55});  // the plug-in's file may be longer
    QuietLog q;
    SaveData data(q.log, AndroidAt(dir));
    data.LoadPushNotice();
    EXPECT_EQ(data.pushData.unlockFlat, 5);
    EXPECT_EQ(data.pushData.unlockUpDown, 200);
    EXPECT_EQ(data.pushData.unlockSpecial, 0);
    EXPECT_TRUE(q.log.Contains("push unlock flat:5"));
    EXPECT_TRUE(q.log.Contains("push unlock updown:200"));
    EXPECT_TRUE(q.log.Contains("push unlock special:0"));

    // 300 does not fit in a byte: 300 - 256 = 44 is what reaches the file.
    data.pushData.unlockFlat = 300;
    ASSERT_TRUE(data.SavePushNotice());
    EXPECT_TRUE(q.log.Contains("push notification file saving..."));
    EXPECT_EQ(ReadBytes(path), (Bytes{44, 200, 0, 0x55}));
}

TEST(PushFile, OffAndroidLoadAndSaveDoNothing) {
    ScratchDir dir;
    const std::string path = dir.dir().string() + "/push_notice_data.dat";
    WriteBytes(path, {1, 2, 3});
    QuietLog q;
    game::SaveLocation loc = AndroidAt(dir);
    loc.hasPushFile = false;
    SaveData data(q.log, loc);
    data.LoadPushNotice();
    // If the save ran, this 9 would replace the file's first byte; if the load had run,
    // unlockUpDown would be 2.
    data.pushData.unlockFlat = 9;
    EXPECT_TRUE(data.SavePushNotice());
    EXPECT_EQ(data.pushData.unlockUpDown, 0);
    EXPECT_EQ(ReadBytes(path), (Bytes{1, 2, 3}));
    EXPECT_TRUE(q.Lines().empty());
}

}  // namespace
