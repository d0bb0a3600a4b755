#pragma once
// SaveData: everything kept between runs, as six small fixed-layout files in the document folder
// plus the three-byte file shared with the Android push-notification plug-in.
//
// Loading never gives up on the whole: a missing file is created from the values in memory, a
// file that ends early fills what it holds and keeps the rest (an error line names the file and
// the first missing field), an unreadable one is left alone. Saving replaces the six game files
// as one commit (save_transaction.h); an error leaves them all as they were and is returned.
#include <array>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "game/core/game_types.h"
#include "game/save/save_records.h"
#include "game/save/save_transaction.h"

namespace game {

// Where the files live; the game manager fills it from the platform.
struct SaveLocation {
    std::string documentPath;   // folder of the game files ending with '/', or empty for the working folder
    bool hasPushFile = false;   // the push file exists on this platform (Android, outside the editor)
    std::string pushDirectory;  // its folder (the app's files directory), without a trailing '/'
    std::string appDataPath;    // reported when the push file is not found
    std::string persistentDataPath;  // reported when the push file is not found
};

struct SaveResult {
    bool ok = true;
    std::string file;   // path of the file that failed
    std::string error;  // why
    explicit operator bool() const { return ok; }
};

class SaveData {
  public:
    static constexpr int StageDataNum = kStagesPerClass;
    static constexpr int BallSlotNum = 3;
    static constexpr const char* SystemDataName = "system.dat";
    static constexpr const char* PlayerDataName = "player.dat";
    static constexpr const char* StageDataName = "stage.dat";
    static constexpr const char* BallDataName = "ball.dat";
    static constexpr const char* OneClickDataName = "click.dat";
    static constexpr const char* AchievementDataName = "achievement.dat";
    static constexpr const char* PushDataName = "/push_notice_data.dat";

    using StageArray = std::array<StageClearInfo, StageDataNum>;

    SystemData systemData;
    PlayerData playerData;
    StageArray flatClassInfo;
    StageArray updownClassInfo;
    StageArray specialClassInfo;
    BallInfo normalBallInfo;
    BallInfo powerBallInfo;
    BallInfo aimBallInfo;
    BallParamType lastBallType = BallParamType::Normal;
    OneClickInfo oneClickData;
    AchievementUnlockInfo achievementData;
    PushInfo pushData;

    SaveData(engine::Log& log, SaveLocation location);

    const SaveLocation& location() const { return mLocation; }
    void SetLocation(SaveLocation location) { mLocation = std::move(location); }
    std::string PathOf(const char* fileName) const { return mLocation.documentPath + fileName; }

    // The array of a class; null for a class other than the three.
    StageArray* ClassInfo(ClassType c);
    const StageArray* ClassInfo(ClassType c) const;

    // The six game files as one commit: all of them are replaced, or (on an error) none.
    SaveResult Save();
    // Finishes or discards a save a kill interrupted, then reads the six game files and the push file.
    void Load();

    SaveResult SaveSystemData();
    SaveResult SavePlayerData();
    SaveResult SaveStageData();
    SaveResult SaveBallData();
    SaveResult SaveOneClickData();
    SaveResult SaveAchievementData();
    void LoadSystemData();
    void LoadPlayerData();
    void LoadStageData();
    void LoadBallData();
    void LoadOneClickData();
    void LoadAchievementData();

    // The plug-in's file: never created by the game, written in place. No-ops off Android.
    void LoadPushNotice();
    SaveResult SavePushNotice();
    std::string PushNoticePath() const { return mLocation.pushDirectory + PushDataName; }

    // The exact bytes of each game file (what Save writes).
    std::vector<uint8_t> SystemDataBytes() const;
    std::vector<uint8_t> PlayerDataBytes() const;
    std::vector<uint8_t> StageDataBytes() const;
    std::vector<uint8_t> BallDataBytes() const;
    std::vector<uint8_t> OneClickDataBytes() const;
    std::vector<uint8_t> AchievementDataBytes() const;

  private:
    struct GameFile {
        const char* name;
        const char* loadPrefix;  // "LoadSystemData = " or null
        const char* createdMessage;
        const char* versionMessage;  // null: the version is not compared
    };
    SaveResult WriteGameFile(const char* name, const std::vector<uint8_t>& bytes);
    SaveTransaction Transaction() const;
    // Common load steps; `read` gets the reader after the version. False when nothing was read
    // (created, or unreadable).
    bool LoadGameFile(const GameFile& f, const std::function<SaveResult()>& create,
                      const std::function<void(double, BinaryReader&)>& read);
    void ReportShort(const std::string& path, const BinaryReader& r);
    void RewriteAfterLoad(SaveResult result);

    engine::Log& mLog;
    SaveLocation mLocation;
};

}  // namespace game
