// The global game manager: money, missions, volumes, clear ranks, saving, its one instance, and
// scene changes.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "game/core/game_manager.h"
#include "game/sound/sound_manager.h"
#include "game/ui/fade.h"
#include "gamecore_support.h"

using namespace game;
using gctest::MakeWorld;
using gctest::Scratch;

namespace {

// scratch is declared before the world, so the save folder outlives it.
struct ManagerWorld {
    Scratch scratch;
    std::unique_ptr<engine::World> w = MakeWorld(scratch);
    GameManager* gm = nullptr;
    explicit ManagerWorld(bool load = true) {
        if (!load) return;
        EXPECT_TRUE(gctest::LoadSystemScene(*w));
        gm = GameManager::Instance(*w);
    }
};

// Money and lifetime earnings before the call, the change, and both values after it.
struct MoneyCase {
    int money, coinGet, add, expectMoney, expectCoinGet;
};

TEST(GameManagerMoney, CapsAtTheMaximumAndCountsOnlyGains) {
    const MoneyCase cases[] = {
        {999995, 999995, 10, 999999, 999999},  // both capped
        {500, 40, -200, 300, 40},              // a payment leaves the earnings alone
        {100, 0, 2000000000, 999999, 999999},  // a huge gain cannot wrap
        {50, 7, -100, -50, 7},                 // no lower bound: payers check first
        {0, 0, 25, 25, 25},
    };
    ManagerWorld m;
    ASSERT_NE(m.gm, nullptr);
    for (const auto& c : cases) {
        // Both values are written directly, past AddPlayerMoney and its cap, because the cases
        // share one manager and must not build on each other.
        m.gm->GetPlayerData().money = c.money;
        m.gm->GetPlayerData().coinGetCount = c.coinGet;
        m.gm->AddPlayerMoney(c.add);
        EXPECT_EQ(m.gm->PlayerMoney(), c.expectMoney) << c.money << " + " << c.add;
        EXPECT_EQ(m.gm->GetPlayerData().coinGetCount, c.expectCoinGet) << c.money << " + " << c.add;
    }
}

TEST(GameManagerMissions, NumbersByClassAndStage) {
    ManagerWorld m;
    // Each class has its own hundred and the stage is added to it: UpDown, stage 4, is 200 + 4 =
    // 204. A value that is not one of the three classes gives 0.
    struct Case {
        ClassType c;
        int stage;
        int expect;
    } cases[] = {{ClassType::Flat, 0, 100},
                 {ClassType::UpDown, 4, 204},
                 {ClassType::Special, 63, 363},
                 {ClassType::Num, 4, 0},
                 {ClassType(7), 1, 0}};
    for (const auto& c : cases) EXPECT_EQ(GameManager::GetMissionNo(c.c, c.stage), c.expect) << int(c.c);

    // Without arguments the manager's own class and stage are used, and the class name is logged.
    // Until one is chosen the class is Num, which gives 0.
    EXPECT_EQ(m.gm->GetMissionNo(), 0);  // no class chosen
    EXPECT_TRUE(m.w->log().Contains("Num"));
    m.gm->SetClassType(ClassType::UpDown);
    m.gm->SetStageNo(4);
    // Cleared after the setters, so that "UpDown" can only come from GetMissionNo.
    m.w->log().ClearCaptured();
    EXPECT_EQ(m.gm->GetMissionNo(), 204);
    EXPECT_TRUE(m.w->log().Contains("UpDown"));
}

TEST(GameManagerVolumes, FractionsAreStoredAsTruncatedPercent) {
    ManagerWorld m;
    // 0.257 becomes 25.7 percent, is cut to 25 and reads back as 0.25. Rounding would have stored
    // 26, so a volume may come back slightly lower than it was set.
    struct Case {
        float set;
        int stored;
        float read;
    } cases[] = {
        {0.257f, 25, 0.25f}, {0.555f, 55, 0.55f}, {1.0f, 100, 1.0f}, {0.0f, 0, 0.0f}, {0.999f, 99, 0.99f}};
    for (const auto& c : cases) {
        m.gm->SetBGMVolume(c.set);
        m.gm->SetSEVolume(c.set);
        EXPECT_EQ(m.gm->Data().systemData.bgmVolume, c.stored) << c.set;
        EXPECT_EQ(m.gm->Data().systemData.seVolume, c.stored) << c.set;
        EXPECT_FLOAT_EQ(m.gm->BGMVolume(), c.read);
        EXPECT_FLOAT_EQ(m.gm->SEVolume(), c.read);
    }
}

TEST(GameManagerStages, ClearRanksAreReplacedAndCountedWithinTheCourseCount) {
    ManagerWorld m;
    GameManager& gm = *m.gm;
    // Counting covers stages 0 to 4 from here on. Ranks beyond that can still be stored but are
    // left out of the counts.
    gm.SetFlatCourseNum(5);
    gm.SetClearRank(ClassType::Flat, 0, 3);
    gm.SetClearRank(ClassType::Flat, 1, 1);
    gm.SetClearRank(ClassType::Flat, 2, 0);  // cleared with no star: not counted
    gm.SetClearRank(ClassType::Flat, 4, 3);
    gm.SetClearRank(ClassType::Flat, 7, 3);  // beyond the five courses
    // Stages 0, 1 and 4 have at least one star; stage 2 has none and stage 7 is out of range.
    // Three stars, a perfect course, are held by 0 and 4.
    EXPECT_EQ(gm.GetClearCourseNum(ClassType::Flat), 3);
    EXPECT_EQ(gm.GetPerfectCourseNum(ClassType::Flat), 2);
    gm.SetClearRank(ClassType::Flat, 0, 1);  // lower than before: replaced anyway
    EXPECT_EQ(gm.GetClearRank(ClassType::Flat, 0), 1);
    // Stage 0 has dropped to one star, which leaves stage 4 as the one perfect course.
    EXPECT_EQ(gm.GetPerfectCourseNum(ClassType::Flat), 1);
    EXPECT_EQ(gm.GetClearCourseNum(ClassType::UpDown), 0);

    EXPECT_FALSE(gm.IsUnlockStage(ClassType::Special, 3));
    gm.UnlockStage(ClassType::Special, 3);
    EXPECT_TRUE(gm.IsUnlockStage(ClassType::Special, 3));
    EXPECT_TRUE(gm.Data().specialClassInfo[3].isUnlock);

    // Num stands for no class: writing to it changes nothing, and reading gives locked, rank 0 and
    // a count of 0.
    gm.UnlockStage(ClassType::Num, 3);
    gm.SetClearRank(ClassType::Num, 3, 2);
    EXPECT_FALSE(gm.IsUnlockStage(ClassType::Num, 3));
    EXPECT_EQ(gm.GetClearRank(ClassType::Num, 3), 0);
    EXPECT_EQ(gm.GetClearCourseNum(ClassType::Num), 0);

    m.w->log().ClearCaptured();
    gm.SetClearRank(ClassType::Flat, 64, 3);  // past the class's 64 stages: reported, nothing written
    EXPECT_EQ(gm.GetClearRank(ClassType::Flat, -1), 0);
    // One error for the write to stage 64 and one for the read of stage -1; the read still returns
    // 0.
    EXPECT_EQ(m.w->log().ErrorCount(), 2);
    EXPECT_TRUE(m.w->log().ContainsPart("stage number 64 of class Flat is outside 0-63"));
}

TEST(GameManagerSaving, SavesOnPauseAndResumeButNeverDuringTheTutorial) {
    ManagerWorld m;
    const std::string player = m.scratch.DataFile("player.dat");
    // Reads the coins from the file, not from the manager: a 32-bit number at byte 8, lowest byte
    // first.
    auto money = [&] {
        std::ifstream in(player, std::ios::binary);
        char b[12];
        in.read(b, 12);
        return int(uint8_t(b[8]) | uint8_t(b[9]) << 8 | uint8_t(b[10]) << 16 | uint8_t(b[11]) << 24);
    };
    // The file is there before the first frame: loading the system scene has already written a new
    // player's values.
    ASSERT_EQ(money(), 1000);
    m.w->Step(1.0f / 60);

    m.gm->SetIsTutorial(true);
    m.gm->AddPlayerMoney(5);
    // Reports success although the tutorial holds the write back; the five coins stay in memory.
    EXPECT_TRUE(m.gm->Save());
    m.w->SetApplicationPaused(true);
    EXPECT_EQ(money(), 1000) << "nothing is written while the tutorial runs";

    m.gm->SetIsTutorial(false);
    m.w->SetApplicationPaused(false);
    // Resuming saves as well, which brings the coins earned in the tutorial to disk: 1000 + 5.
    EXPECT_EQ(money(), 1005);
    m.gm->AddPlayerMoney(1);
    m.w->SetApplicationPaused(true);
    EXPECT_EQ(money(), 1006);
}

TEST(GameManagerSaving, AWriteErrorIsLoggedAndReturnedAndTheGameGoesOn) {
    ManagerWorld m;
    m.w->Step(1.0f / 60);
    // A plain file in the place of a folder: nothing can be created below it, so the save has to
    // fail.
    std::ofstream(m.scratch.dir() / "blocker") << "x";
    SaveLocation loc = m.gm->Data().location();
    loc.documentPath = (m.scratch.dir() / "blocker").string() + "/";
    m.gm->Data().SetLocation(loc);
    SaveResult r = m.gm->Save();
    EXPECT_FALSE(r.ok);
    // The message carries the full path of system.dat, built from the changed location.
    EXPECT_TRUE(m.w->log().ContainsPart("save failed: " + loc.documentPath + "system.dat"));
    m.w->RunFrames(3);
    EXPECT_EQ(GameManager::Instance(*m.w), m.gm);
}

// A world whose platform names no data folder (the build's tools, a desktop without HOME) reads
// and writes nothing: above all not in the working folder, where a tool run from the source tree
// left its save files. A save file planted there is neither read nor touched.
TEST(GameManagerSaving, WithoutADataFolderNothingIsReadOrWrittenInTheWorkingFolder) {
    Scratch s;
    const std::filesystem::path before = std::filesystem::current_path();
    // The working folder is the one with the planted file, so a bare relative "player.dat" would
    // hit it. The former folder is kept because the setting belongs to the whole process.
    std::filesystem::current_path(s.dir() / "data");
    {
        std::vector<uint8_t> planted(75, 0);
        // Lowest byte first: 0x13 * 256 + 0x88 = 4864 + 136.
        planted[8] = 0x88, planted[9] = 0x13;  // 5000 coins
        std::ofstream(s.DataFile("player.dat"), std::ios::binary)
            .write(reinterpret_cast<const char*>(planted.data()), std::streamsize(planted.size()));
        auto w = MakeWorld(s);
        // MakeWorld has set a folder, so it must be cleared before the scene loads, which is when
        // the manager reads its files.
        w->platform().dataDirectory.clear();
        ASSERT_TRUE(gctest::LoadSystemScene(*w));
        GameManager* gm = GameManager::Instance(*w);
        ASSERT_NE(gm, nullptr);
        EXPECT_EQ(gm->PlayerMoney(), 1000) << "a new player's coins, not the planted file's";
        w->Step(1.0f / 60);
        gm->AddPlayerMoney(7);
        // Having nowhere to write is not a failed save. The pause and quit below try the other
        // occasions for saving.
        EXPECT_TRUE(gm->Save());
        w->SetApplicationPaused(true);
        w->NotifyApplicationQuit();
        EXPECT_TRUE(w->log().ContainsPart("no data folder"));
        EXPECT_EQ(gm->PlayerMoney(), 1007) << "the run keeps its values";
    }
    // Listed after the world is gone, so a file written while it was torn down would be found too.
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(s.dir() / "data"))
        left.push_back(e.path().filename().string());
    std::filesystem::current_path(before);
    EXPECT_EQ(left, std::vector<std::string>{"player.dat"});
    // Size unchanged and no second file: neither a save nor a leftover temporary file ended up
    // here.
    EXPECT_EQ(std::filesystem::file_size(s.DataFile("player.dat")), 75u);
}

TEST(GameManagerLifetime, StartsWithTheSavedVolumesAndALaterCopyDestroysItself) {
    Scratch s;
    {
        std::ofstream out(s.DataFile("system.dat"), std::ios::binary);
        // Percentages as 32-bit numbers, lowest byte first: 40 at byte 8 for the music and 70 at
        // byte 12 for the effects. The file must exist before the scene is loaded.
        const char bytes[17] = {0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0, 70, 0, 0, 0, 0};
        out.write(bytes, 17);
    }
    // Contains the system template itself, so loading it a second time creates a second copy of
    // the managers.
    s.WriteAsset("Scenes/Next.json", R"({"objects": [{"template": "Prefab/System"}, {"name": "Marker"}]})");
    auto w = MakeWorld(s);
    ASSERT_TRUE(w->LoadSceneNow("Next"));
    GameManager* gm = GameManager::Instance(*w);
    SoundManager* sound = SoundManager::Instance(*w);
    Fade* fade = Fade::Instance(*w);
    ASSERT_TRUE(gm && sound && fade);
    // Checked before the first frame: the sound manager has the saved volumes as soon as the scene
    // is loaded.
    EXPECT_FLOAT_EQ(sound->BGMVolume(), 0.4f);
    EXPECT_FLOAT_EQ(sound->SEVolume(), 0.7f);
    w->Step(1.0f / 60);
    // Two values that mark the first manager: 1000 + 77 coins and a chosen class. They must still
    // be there after the scene change.
    gm->AddPlayerMoney(77);
    gm->SetClassType(ClassType::Special);

    // Removes the first manager's own loading messages, so that a "LoadSystemData" found below
    // would come from the copy.
    w->log().ClearCaptured();
    gm->LoadNextScene("Next");
    w->RunFrames(2);
    EXPECT_NE(w->Find("Marker"), nullptr);
    EXPECT_EQ(GameManager::Instance(*w), gm);
    EXPECT_EQ(w->FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(w->FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_EQ(w->FindObjectsOfType<Fade>().size(), 1u);
    EXPECT_EQ(gm->PlayerMoney(), 1077);
    EXPECT_EQ(gm->GetClassType(), ClassType::Special);
    EXPECT_FALSE(w->log().ContainsPart("LoadSystemData")) << "a later copy does not load";
}

TEST(GameManagerLifetime, AMissingManagerIsReportedByName) {
    Scratch s;
    auto w = MakeWorld(s);
    EXPECT_EQ(GameManager::Instance(*w), nullptr);
    // The class name is joined to the text without a space, and the check matches that exactly.
    EXPECT_TRUE(w->log().Contains("GameManageris nothing."));
    EXPECT_FALSE(GameManager::IsAlive(*w));
}

TEST(GameManagerScenes, LoadNextSceneWhilePausedUnpausesFirst) {
    ManagerWorld m;
    m.scratch.WriteAsset("Scenes/Other.json", R"({"objects": [{"name": "OtherMarker"}]})");
    m.w->Step(1.0f / 60);
    m.gm->SetIsPause(true);
    EXPECT_EQ(m.w->time().timeScale, 0.0f);
    m.gm->LoadNextScene("Other");
    // No frame has run since the call, so LoadNextScene itself lifts the pause and restores the
    // time scale.
    EXPECT_FALSE(m.gm->IsPause());
    EXPECT_EQ(m.w->time().timeScale, 1.0f);
    EXPECT_TRUE(m.w->log().Contains("LoadNextScene:Other"));
    m.w->Step(1.0f / 60);
    EXPECT_EQ(m.w->activeSceneName(), "Other");
    EXPECT_NE(m.w->Find("OtherMarker"), nullptr);
}

TEST(GameManagerScenes, TheTitlesSceneChangeTakesHalfASecondWhateverTheDefaultFadeTime) {
    ManagerWorld m;
    m.scratch.WriteAsset("Scenes/StageSelect.json", R"({"objects": [{"name": "SelectMarker"}]})");
    // Far from half a second on purpose: if the title's change used this default, the scene would
    // not be there after 31 frames.
    Fade::Instance(*m.w)->defaultFadeTime = 3.0f;
    m.w->Step(1.0f / 60);
    m.gm->LoadNextSceneFromTitle("StageSelect");
    m.w->RunFrames(29);  // 0.48 s of fading
    EXPECT_EQ(m.w->Find("SelectMarker"), nullptr);
    // Now 31 frames, about 0.52 s, so the half-second fade is over and the scene has changed.
    m.w->RunFrames(2);
    EXPECT_NE(m.w->Find("SelectMarker"), nullptr);
    EXPECT_TRUE(m.w->log().Contains("CompleteFadeOut"));
    EXPECT_TRUE(Fade::Instance(*m.w)->FilterVisible()) << "covered until the new scene fades in";
}

TEST(GameManagerPlatform, DocumentPathIsTheDataFolderWithASlash) {
    engine::PlatformInfo pf;
    pf.dataDirectory = "saves/here";
    EXPECT_EQ(GameManager::GetDocumentPath(pf), "saves/here/");
    // A slash that is already there is not doubled, and iOS follows the same rule.
    pf.dataDirectory = "saves/here/";
    pf.kind = engine::PlatformKind::IOS;
    EXPECT_EQ(GameManager::GetDocumentPath(pf), "saves/here/");
}

TEST(GameManagerPlatform, TouchPositionIsTheFirstTouchOnPhonesAndTheMouseElsewhere) {
    Scratch s;
    auto w = MakeWorld(s);
    w->input().SetMousePosition({12, 34});
    EXPECT_EQ(GameManager::GetTouchPosition(*w), engine::Vector3(12, 34, 0));
    w->platform().kind = engine::PlatformKind::Android;
    // On a phone without a touch the result is zero; the mouse position set above is ignored.
    EXPECT_EQ(GameManager::GetTouchPosition(*w), engine::Vector3(0, 0, 0));
    // The finger's id is 3, so "first" means the first touch present, not the finger numbered 0.
    w->input().TouchDown(3, {50, 60});
    EXPECT_EQ(GameManager::GetTouchPosition(*w), engine::Vector3(50, 60, 0));
}

// The executable itself: a headless run of a scene with the system template leaves the six files.
TEST(GameManagerExecutable, AHeadlessRunCreatesTheSixSaveFiles) {
    Scratch s;
    // The data folder is passed on the command line, so the run writes into the scratch folder.
    std::string cmd = std::string(STRIKE_EXECUTABLE) +
                      " --headless --scene SystemCheck --frames 60 --log-level none" + " --data-dir " +
                      s.Data();
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::pair<const char*, uintmax_t> files[] = {{"system.dat", 17}, {"player.dat", 75},
                                                       {"stage.dat", 972}, {"ball.dat", 28},
                                                       {"click.dat", 12},  {"achievement.dat", 108}};
    // file_size throws when a file is missing, so this fails for an absent file as well as for one
    // of the wrong size.
    for (auto& [name, size] : files) EXPECT_EQ(std::filesystem::file_size(s.DataFile(name)), size) << name;
}

}  // namespace
