#pragma once
// SaveData: everything kept between runs, as six small fixed-layout files in the document folder
// plus the three-byte file shared with the Android push-notification plug-in.
//
// Loading never gives up on the whole: a missing file is created from the values in memory, a
// file that ends early fills what it holds and the rest keeps a new player's values (an error
// line names the file and the first missing field), every value read is brought into its range,
// and a file that exists but cannot be read is left alone for the whole run, never overwritten.
// Bytes past a file's layout (an earlier, longer layout) are kept through every write.
//
// Saving writes, atomically, only the game files whose bytes changed since they were last read
// or written; when several changed they are replaced as one commit (save_transaction.h), so a
// kill leaves the whole old save or the whole new one. A write error is returned to the caller. docs/gamecore.md lists what happens to each kind of damaged file.
#include <array>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "game/core/game_types.h"
#include "game/save/save_records.h"
#include "game/save/save_transaction.h"
#include "game/save/save_writer.h"

namespace game {

// Where the files live; the game manager fills it from the platform.
struct SaveLocation {
    // Folder of the game files, ending with '/'. Empty: no folder, nothing is read or written
    // (the values last for the run), never the working folder.
    std::string documentPath;
    bool hasPushFile = false;   // the push file exists on this platform (Android, outside the editor)
    std::string pushDirectory;  // its folder (the app's files directory), without a trailing '/'
    std::string appDataPath;    // reported when the push file is not found
    std::string persistentDataPath;  // reported when the push file is not found
};

// What the saves of this object cost, for tests and the run summary.
struct SaveStats {
    int filesWritten = 0;  // each one temporary file, one fsync, one rename
    int filesSkipped = 0;  // unchanged since last read or written
    int folderSyncs = 0;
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

    // Bytes kept past a file's layout; a longer file is read only this far (and the rest of it
    // is lost at its next save, which the load reports).
    static constexpr size_t MaxTailBytes = 64 * 1024;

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
    // Another folder: nothing is known of its files yet.
    void SetLocation(SaveLocation location) {
        Flush();
        mLocation = std::move(location);
        mFiles = {};
    }
    // With a writer the disk work of every save goes to its thread, in order: Save() returns
    // once the bytes are queued (its result then only says what was queued), and a write that
    // fails later is logged ("save failed: <file>: <why>") by the next ReportWriteFailures(),
    // Flush() or save; its files are written again at the next save. Loading waits for the
    // queue. Null: each save is on disk when it returns. The writer must outlive this object.
    void SetWriter(SaveWriter* writer) { mWriter = writer; }
    // Waits for the queued writes, then reports any that failed.
    void Flush();
    // Logs the writes that failed since the last call; true when there was none.
    bool ReportWriteFailures();
    std::string PathOf(const char* fileName) const { return mLocation.documentPath + fileName; }
    bool HasFolder() const { return !mLocation.documentPath.empty(); }

    // The ball slots' maximum lives, used to bring loaded lives into range (from the ball data).
    void SetMaxLives(const std::array<int32_t, BallSlotNum>& maxLives) { mMaxLives = maxLives; }
    const SaveStats& stats() const { return mStats; }
    // The file was found unreadable at load and is left alone.
    bool IsLeftAlone(const char* fileName) const;

    // The array of a class; null for a class other than the three.
    StageArray* ClassInfo(ClassType c);
    const StageArray* ClassInfo(ClassType c) const;

    // The six game files in order (those whose bytes changed), several as one commit; an error
    // before the commit changes no file, one after it stops the call (the next load finishes it).
    SaveResult Save();
    // Finishes a committed save a kill interrupted, removes temporary files of one that never
    // committed, then reads the six game files, then the push file.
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
    enum FileId { System, Player, Stage, Ball, OneClick, Achievement, FileCount };
    struct GameFile {
        FileId id;
        const char* name;
        size_t layoutBytes;
        const char* loadPrefix;  // "LoadSystemData = " or null
        const char* createdMessage;
        const char* versionMessage;  // null: the version is not compared
    };
    // What is known of one file on disk.
    struct FileState {
        bool leftAlone = false;       // unreadable at load: never written this run
        bool known = false;           // onDisk holds exactly the file's bytes
        bool tailKnown = false;       // tail has been taken from the file (loaded or first write)
        std::vector<uint8_t> onDisk;  // as last read or written
        std::vector<uint8_t> tail;    // past the layout, written back after it
    };
    static const GameFile kFiles[FileCount];

    // Writes the file unless its bytes are unchanged; the folder sync is left to the caller.
    SaveResult WriteGameFile(FileId id, const std::vector<uint8_t>& layout);
    // Replaces one game file with `bytes` (now, or queued on the writer).
    SaveResult PutFile(FileId id, std::vector<uint8_t> bytes);
    SaveResult CommitFiles(const std::vector<FileId>& ids, std::vector<std::vector<uint8_t>>& bytes);
    // The file's bytes to write (layout and kept tail); false when it is left alone or unchanged.
    bool PendingBytes(FileId id, const std::vector<uint8_t>& layout, std::vector<uint8_t>& bytes);
    void MarkWritten(FileId id, std::vector<uint8_t> bytes);
    SaveTransaction Transaction() const;
    SaveResult SaveOne(FileId id, const std::vector<uint8_t>& layout);
    // The bytes past the layout of a file written before it was ever loaded.
    void TakeTailFromDisk(FileId id);
    void SyncFolderIfWritten();
    // End of one file's load: its writes are synced now unless Load() syncs them all at its end.
    void EndLoadStep();
    // Common load steps; `read` gets the reader after the version and notes range fixes.
    void LoadGameFile(FileId id, const std::function<void(double, BinaryReader&, RangeFixes&)>& read);
    void ReportShort(const std::string& path, const BinaryReader& r);
    void RewriteAfterLoad(SaveResult result);

    engine::Log& mLog;
    SaveWriter* mWriter = nullptr;
    SaveLocation mLocation;
    std::array<int32_t, BallSlotNum> mMaxLives{10, 10, 10};
    std::array<FileState, FileCount> mFiles;
    bool mFolderDirty = false;
    bool mLoadingAll = false;
    SaveStats mStats;
};

}  // namespace game
