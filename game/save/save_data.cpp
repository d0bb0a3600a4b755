/*
 * Turns the game's progress into six byte layouts and keeps each in step with its file. A save
 * builds the layout, appends the kept tail, compares the result with the bytes last read or
 * written, and then skips the file, replaces it alone or commits several together. A load runs
 * through LoadGameFile, which fills the records and stores the raw bytes and tail in the FileState
 * that later saves compare against. With a writer set the state is updated as soon as work is
 * queued, so ReportWriteFailures has to correct it before the next comparison.
 */
#include "game/save/save_data.h"

#include "game/save/save_file_io.h"

#include <algorithm>
#include <string_view>

namespace game {

namespace {
// The bytes of each game file, in the order of the files.
using LayoutOf = std::vector<uint8_t> (SaveData::*)() const;
// Indexed by FileId, like kFiles, so the order must match the enum: a swapped pair would write one
// file's fields under the other's name.
constexpr LayoutOf kLayoutOf[] = {&SaveData::SystemDataBytes, &SaveData::PlayerDataBytes,
                                  &SaveData::StageDataBytes,  &SaveData::BallDataBytes,
                                  &SaveData::OneClickDataBytes, &SaveData::AchievementDataBytes};
}  // namespace

SaveData::SaveData(engine::Log& log, SaveLocation location) : mLog(log), mLocation(std::move(location)) {}

SaveData::StageArray* SaveData::ClassInfo(ClassType c) {
    switch (c) {
        case ClassType::Flat:
            return &flatClassInfo;
        case ClassType::UpDown:
            return &updownClassInfo;
        case ClassType::Special:
            return &specialClassInfo;
        default:
            return nullptr;
    }
}

const SaveData::StageArray* SaveData::ClassInfo(ClassType c) const {
    return const_cast<SaveData*>(this)->ClassInfo(c);
}

// ---- bytes ------------------------------------------------------------------------------------

std::vector<uint8_t> SaveData::SystemDataBytes() const {
    BinaryWriter w;
    w.Double(SystemData::Version);
    systemData.Save(w);
    return w.bytes();
}

std::vector<uint8_t> SaveData::PlayerDataBytes() const {
    BinaryWriter w;
    w.Double(PlayerData::Version);
    playerData.Save(w);
    return w.bytes();
}

std::vector<uint8_t> SaveData::StageDataBytes() const {
    BinaryWriter w;
    w.Double(0.0);
    w.Int(StageDataNum);
    // Interleaved by stage index, not grouped by class.
    for (int i = 0; i < StageDataNum; ++i) {
        // LoadStageData reads in this same order: flat[0], updown[0], special[0], flat[1] and so
        // on. The version and count take 8 + 4 bytes, which leaves 960 of the 972 layout bytes for
        // the records.
        flatClassInfo[size_t(i)].Save(w);
        updownClassInfo[size_t(i)].Save(w);
        specialClassInfo[size_t(i)].Save(w);
    }
    return w.bytes();
}

// Adds up to the 28 layout bytes in kFiles: 8 for the version, 4 for the count, 12 for the three
// slots and 4 for the last type. A change in a slot's size needs that number changed too, since
// the load splits layout from tail there.
std::vector<uint8_t> SaveData::BallDataBytes() const {
    BinaryWriter w;
    w.Double(0.0);
    w.Int(BallSlotNum);
    normalBallInfo.Save(w);
    powerBallInfo.Save(w);
    aimBallInfo.Save(w);
    w.Int(int32_t(lastBallType));
    return w.bytes();
}

std::vector<uint8_t> SaveData::OneClickDataBytes() const {
    BinaryWriter w;
    w.Double(OneClickInfo::Version);
    oneClickData.Save(w);
    return w.bytes();
}

std::vector<uint8_t> SaveData::AchievementDataBytes() const {
    BinaryWriter w;
    w.Double(AchievementUnlockInfo::Version);
    achievementData.Save(w);
    return w.bytes();
}

// ---- saving -----------------------------------------------------------------------------------

const SaveData::GameFile SaveData::kFiles[FileCount] = {
    {System, SystemDataName, 17, "LoadSystemData = ", "new system data created.", "system data version is different."},
    {Player, PlayerDataName, 75, "LoadPlayerData = ", "new player data created.", nullptr},
    {Stage, StageDataName, 972, "LoadStageData = ", "new stage data created.", "stage clear data version is different."},
    {Ball, BallDataName, 28, "LoadBallData = ", "new ball data created.", "ball data version is different."},
    {OneClick, OneClickDataName, 12, nullptr, "new oneclick data created.", nullptr},
    {Achievement, AchievementDataName, 108, nullptr, "new achievement data created.", nullptr},
};

// Compares the text, not the pointer. A name outside the six game files, such as the push file's,
// gives false.
bool SaveData::IsLeftAlone(const char* fileName) const {
    for (const GameFile& f : kFiles)
        if (std::string_view(f.name) == fileName) return mFiles[f.id].leftAlone;
    return false;
}

// Decides whether a file needs writing and builds its full content. False covers three cases, no
// folder, left alone and unchanged, and the callers treat none of them as an error.
bool SaveData::PendingBytes(FileId id, const std::vector<uint8_t>& layout, std::vector<uint8_t>& bytes) {
    if (!HasFolder()) return false;  // nowhere to write: the values live for this run only
    FileState& state = mFiles[id];
    if (state.leftAlone) return false;  // reported once, at load
    // Without this, a save made before any load would cut off the bytes a longer file holds past
    // its layout.
    if (!state.tailKnown) TakeTailFromDisk(id);
    bytes = layout;
    bytes.insert(bytes.end(), state.tail.begin(), state.tail.end());
    // Unchanged bytes are not written again; the size check notices a file removed meanwhile
    // (a file still queued on the writer is what was asked for).
    const std::string path = PathOf(kFiles[id].name);
    // For example, 28 bytes of ball data equal to onDisk are skipped while the file measures 28
    // bytes; if it was cut to 20 meanwhile, it is written again.
    if (state.known && state.onDisk == bytes &&
        ((mWriter && mWriter->Pending(path)) || RegularFileSize(path) == (long long)bytes.size())) {
        ++mStats.filesSkipped;
        return false;
    }
    return true;
}

// Records the bytes as the file's content, for a queued write even before the disk has them; if
// that write fails, ReportWriteFailures clears known again. The folder stays dirty until a sync
// covers the rename.
void SaveData::MarkWritten(FileId id, std::vector<uint8_t> bytes) {
    ++mStats.filesWritten;
    mFolderDirty = true;
    mFiles[id].onDisk = std::move(bytes);
    mFiles[id].known = true;
}

// A skipped file still comes back as ok with its path filled in, so only ok tells a failure.
SaveResult SaveData::WriteGameFile(FileId id, const std::vector<uint8_t>& layout) {
    std::vector<uint8_t> bytes;
    if (!PendingBytes(id, layout, bytes)) {
        SaveResult r;
        r.file = PathOf(kFiles[id].name);
        return r;
    }
    return PutFile(id, std::move(bytes));
}

SaveResult SaveData::PutFile(FileId id, std::vector<uint8_t> bytes) {
    SaveResult r;
    r.file = PathOf(kFiles[id].name);
    if (mWriter) {
        // The lambda holds its own copy of the path and bytes because it runs later on the
        // writer's thread; the copy is made before MarkWritten moves the bytes away below.
        mWriter->SubmitWrite({r.file}, [path = r.file, bytes](std::string& file, std::string& error) {
            file = path;
            return ReplaceFileAtomically(path, bytes, error);
        });
        MarkWritten(id, std::move(bytes));
        return r;
    }
    if (!ReplaceFileAtomically(r.file, bytes, r.error)) {
        r.ok = false;
        return r;
    }
    MarkWritten(id, std::move(bytes));
    return r;
}

namespace {
SaveResult Commit(const SaveTransaction& transaction, const std::vector<std::string>& paths,
                  const std::vector<std::vector<uint8_t>>& bytes, size_t& moved) {
    std::vector<SaveTransaction::File> files;
    for (size_t i = 0; i < paths.size(); ++i) files.push_back({paths[i], &bytes[i]});
    return transaction.Commit(files, moved);
}
}  // namespace

SaveResult SaveData::CommitFiles(const std::vector<FileId>& ids, std::vector<std::vector<uint8_t>>& bytes) {
    std::vector<std::string> paths;
    for (FileId id : ids) paths.push_back(PathOf(kFiles[id].name));
    if (mWriter) {
        // Everything the queued commit needs is captured by value, the transaction included, so
        // the writer's thread reads no member of this object.
        mWriter->SubmitWrite(paths, [transaction = Transaction(), paths, bytes](std::string& file, std::string& error) {
            size_t moved = 0;
            SaveResult r = Commit(transaction, paths, bytes, moved);
            file = r.file;
            error = r.error;
            return r.ok;
        });
        for (size_t i = 0; i < ids.size(); ++i) MarkWritten(ids[i], std::move(bytes[i]));
        return {};
    }
    size_t moved = 0;
    SaveResult result = Commit(Transaction(), paths, bytes, moved);
    // After a commit that stops partway, only the first moved files count as written. With three
    // files and moved at 1, the first is marked and the other two keep their older state, so the
    // next save picks them up.
    for (size_t i = 0; i < moved; ++i) MarkWritten(ids[i], std::move(bytes[i]));
    return result;
}

void SaveData::Flush() {
    if (!mWriter) return;
    mWriter->Drain();
    ReportWriteFailures();
}

bool SaveData::ReportWriteFailures() {
    if (!mWriter || !mWriter->HasFailures()) return true;
    // Clearing known defeats the skip in PendingBytes, so the files are written again even when no
    // value has changed since the failed write.
    for (const SaveWriter::Failure& f : mWriter->TakeFailures()) {
        mLog.Errorf("save failed: {}: {}", f.file, f.error);
        // What is on disk is not known any more: the next save writes these files again.
        for (const GameFile& g : kFiles)
            if (std::find(f.files.begin(), f.files.end(), PathOf(g.name)) != f.files.end()) mFiles[g.id].known = false;
    }
    return false;
}

SaveTransaction SaveData::Transaction() const {
    std::vector<std::string> names;
    for (const GameFile& f : kFiles) names.emplace_back(f.name);
    return SaveTransaction(mLocation.documentPath, std::move(names));
}

void SaveData::TakeTailFromDisk(FileId id) {
    FileState& state = mFiles[id];
    // Set before the read, so the disk is asked only once for a file's tail; a file without extra
    // bytes leaves the tail empty.
    state.tailKnown = true;
    std::vector<uint8_t> bytes;
    size_t fileSize = 0;
    std::string error;
    const size_t layout = kFiles[id].layoutBytes;
    if (ReadSaveFile(PathOf(kFiles[id].name), layout + MaxTailBytes, bytes, fileSize, error) == ReadStatus::Ok &&
        bytes.size() > layout)
        state.tail.assign(bytes.begin() + long(layout), bytes.end());
}

void SaveData::SyncFolderIfWritten() {
    if (!mFolderDirty) return;
    const std::string anyFile = PathOf(kFiles[0].name);
    if (mWriter) {
        // Queued after the renames it makes last; a newer sync of the folder stands for it.
        mWriter->SubmitFolderSync(mLocation.documentPath, [anyFile](std::string&, std::string&) {
            SyncFolder(anyFile);
            return true;
        });
    } else {
        SyncFolder(anyFile);
    }
    ++mStats.folderSyncs;
    mFolderDirty = false;
}

SaveResult SaveData::SaveOne(FileId id, const std::vector<uint8_t>& layout) {
    ReportWriteFailures();  // a file whose last write failed is written again
    SaveResult r = WriteGameFile(id, layout);
    SyncFolderIfWritten();
    return r;
}

SaveResult SaveData::SaveSystemData() {
    return SaveOne(System, SystemDataBytes());
}
SaveResult SaveData::SavePlayerData() {
    return SaveOne(Player, PlayerDataBytes());
}
SaveResult SaveData::SaveStageData() {
    return SaveOne(Stage, StageDataBytes());
}
SaveResult SaveData::SaveBallData() {
    return SaveOne(Ball, BallDataBytes());
}
SaveResult SaveData::SaveOneClickData() {
    return SaveOne(OneClick, OneClickDataBytes());
}
SaveResult SaveData::SaveAchievementData() {
    return SaveOne(Achievement, AchievementDataBytes());
}

// Collects the changed files first, because their number decides how they are written: none writes
// nothing, one is replaced on its own, two or more go through a commit. A file left alone at load
// never enters the list.
SaveResult SaveData::Save() {
    ReportWriteFailures();  // a file whose last write failed is written again
    std::vector<FileId> ids;
    std::vector<std::vector<uint8_t>> bytes;
    for (int id = 0; id < FileCount; ++id) {
        std::vector<uint8_t> b;
        if (!PendingBytes(FileId(id), (this->*kLayoutOf[id])(), b)) continue;
        ids.push_back(FileId(id));
        bytes.push_back(std::move(b));
    }
    SaveResult result;
    if (ids.size() == 1) {
        result = PutFile(ids[0], std::move(bytes[0]));
        // One folder sync covers the rename.
        SyncFolderIfWritten();
    } else if (ids.size() > 1) {
        // Several files change together or not at all: a kill mid-save never leaves the coins in
        // player.dat without the clear in stage.dat that paid them.
        result = CommitFiles(ids, bytes);
        ++mStats.folderSyncs;  // the commit's one folder sync
        mFolderDirty = false;
    }
    if (result) result.file.clear();
    return result;
}

// ---- loading ----------------------------------------------------------------------------------

void SaveData::Load() {
    Flush();  // what was queued for the files is on disk before they are read
    if (!HasFolder()) {
        // Never the working folder: a tool or a test run from a source tree would leave save
        // files in it. Everything starts as for a new player.
        mLog.Info("no data folder: nothing is loaded or saved, progress lasts for this run only");
        // LoadGameFile does the same for the player file, but the six loads are skipped here. The
        // push file has its own folder and is still read.
        playerData.money = playerData.FirstMoney();
        LoadPushNotice();
        return;
    }
    // A save a kill interrupted after its commit is finished first; the temporary files of one
    // that never committed are stale and go below.
    Transaction().Recover(mLog);
    for (const GameFile& f : kFiles)
        if (RemoveStaleTemporary(PathOf(f.name)))
            mLog.Info("removed " + TemporaryPathFor(PathOf(f.name)) + ", left by an interrupted save");
    // Files created or rewritten while loading share one folder sync.
    mLoadingAll = true;
    LoadSystemData();
    LoadPlayerData();
    LoadStageData();
    LoadBallData();
    LoadOneClickData();
    LoadAchievementData();
    mLoadingAll = false;
    SyncFolderIfWritten();
    LoadPushNotice();
}

void SaveData::EndLoadStep() {
    if (!mLoadingAll) SyncFolderIfWritten();
}

void SaveData::ReportShort(const std::string& path, const BinaryReader& r) {
    mLog.Errorf("{} ends after {} bytes: '{}' and the fields after it keep a new player's values", path,
                r.size(), r.FirstMissing());
}

void SaveData::RewriteAfterLoad(SaveResult result) {
    if (!result) mLog.Errorf("{}: {}", result.file, result.error);
}

// Loads one game file, with read filling the record that belongs to it. read is called only when
// the file could be read, starts just after the 8-byte version, and may find the bytes ending at
// any field. The file's state is stored after it returns, so read must not write the file itself.
void SaveData::LoadGameFile(FileId id, const std::function<void(double, BinaryReader&, RangeFixes&)>& read) {
    if (!HasFolder()) {
        if (id == Player) playerData.money = playerData.FirstMoney();
        return;
    }
    Flush();  // what is queued for the file is on disk before it is read
    const GameFile& f = kFiles[id];
    FileState& state = mFiles[id];
    const std::string path = PathOf(f.name);
    if (f.loadPrefix) mLog.Info(std::string(f.loadPrefix) + path);
    std::vector<uint8_t> bytes;
    size_t fileSize = 0;
    std::string error;
    // A new player's money unless the file says otherwise: created, unreadable or too short.
    if (id == Player) playerData.money = playerData.FirstMoney();
    switch (ReadSaveFile(path, f.layoutBytes + MaxTailBytes, bytes, fileSize, error)) {
        case ReadStatus::Missing: {
            state.tailKnown = true;
            SaveResult r = WriteGameFile(id, (this->*kLayoutOf[id])());
            if (!r) {
                mLog.Errorf("{}: {}", r.file, r.error);
                return;
            }
            mLog.Info(f.createdMessage);
            return;
        }
        case ReadStatus::Unreadable:
            // Overwriting it with fresh values would lose what it may still hold.
            state.leftAlone = true;
            mLog.Errorf("{} could not be read ({}): it is left alone and not saved this run", path, error);
            return;
        case ReadStatus::Ok:
            break;
    }
    if (fileSize > bytes.size())
        mLog.Errorf("{} is {} bytes, more than its layout keeps: bytes past {} are dropped at its next save", path,
                    fileSize, bytes.size());
    BinaryReader r(bytes);
    RangeFixes fixes;
    double version = 0.0;
    // version stays 0.0 in a file shorter than 8 bytes. A mismatch is only logged; the fields are
    // read whatever it says.
    if (r.Double("version", version) && f.versionMessage && version != 0.0) mLog.Info(f.versionMessage);
    read(version, r, fixes);
    if (r.Short()) ReportShort(path, r);
    if (!fixes.empty()) mLog.Errorf("{}: values out of range brought into range: {}", path, fixes.Text());
    // Splits the bytes at layoutBytes. A 20-byte system.dat with its 17-byte layout gives a 3-byte
    // tail, and the next save writes 17 + 3 bytes again. A 10-byte one gives min(10, 17) = 10, so
    // an empty tail, and grows to 17 at its next save.
    state.tail.assign(bytes.begin() + long(std::min(bytes.size(), f.layoutBytes)), bytes.end());
    state.tailKnown = true;
    state.onDisk = std::move(bytes);
    // False for a file cut at the read limit. For system.dat that limit is 17 + 65536 = 65553
    // bytes, so after a 70000-byte file onDisk holds only its start, and known at false makes the
    // next save write it.
    state.known = fileSize == state.onDisk.size();
}

void SaveData::LoadSystemData() {
    LoadGameFile(System, [this](double, BinaryReader& r, RangeFixes& fixes) {
        systemData.Load(r);
        systemData.BringIntoRange(fixes);
    });
    EndLoadStep();
}

void SaveData::LoadPlayerData() {
    LoadGameFile(Player, [this](double version, BinaryReader& r, RangeFixes& fixes) {
        // The only game record whose Load is given the version, so what it reads can depend on it.
        playerData.Load(version, r);
        playerData.BringIntoRange(fixes);
    });
    EndLoadStep();
}

void SaveData::LoadStageData() {
    bool rewrite = false;
    LoadGameFile(Stage, [this, &rewrite](double, BinaryReader& r, RangeFixes& fixes) {
        int32_t count = 0;
        // A file too short for the count leaves the stage records alone and asks for no rewrite;
        // its bytes differ from the full layout, so the next save completes it.
        if (!r.Int("entry count", count)) return;
        // If StageDataNum is larger, a count of 5 reads 5 x 3 = 15 records, leaves the others as
        // they were and sets rewrite, so the file gets the full set and the right count. Zero or a
        // negative count reads none and is rewritten too.
        int steps = count;
        if (count > StageDataNum) {
            mLog.Errorf("{} holds {} stages per class, more than {}: the first {} are read", PathOf(StageDataName),
                        count, StageDataNum, StageDataNum);
            steps = StageDataNum;
        }
        StageArray* arrays[] = {&flatClassInfo, &updownClassInfo, &specialClassInfo};
        const char* names[] = {"flat", "updown", "special"};
        for (int i = 0; i < steps; ++i)
            for (int c = 0; c < 3; ++c) {
                std::string context = std::string(names[c]) + "[" + std::to_string(i) + "].";
                r.SetContext(context);
                fixes.SetContext(context);
                StageClearInfo& info = (*arrays[c])[size_t(i)];
                info.Load(r);
                info.BringIntoRange(fixes);
            }
        r.SetContext({});
        fixes.SetContext({});
        rewrite = count != StageDataNum;
    });
    // Waits until LoadGameFile has returned, because that call ends by storing the bytes it read
    // in onDisk; a write made from inside read would be followed by a record of the old content.
    if (rewrite) RewriteAfterLoad(WriteGameFile(Stage, StageDataBytes()));
    EndLoadStep();
}

void SaveData::LoadBallData() {
    bool rewrite = false;
    LoadGameFile(Ball, [this, &rewrite](double, BinaryReader& r, RangeFixes& fixes) {
        int32_t count = 0;
        bool haveCount = r.Int("slot count", count);
        // The three lives and the last slot follow whatever the count says.
        BallInfo* slots[] = {&normalBallInfo, &powerBallInfo, &aimBallInfo};
        const char* names[] = {"normalBallInfo.", "powerBallInfo.", "aimBallInfo."};
        for (int i = 0; i < BallSlotNum; ++i) {
            r.SetContext(names[i]);
            fixes.SetContext(names[i]);
            slots[i]->Load(r);
            // Each slot has its own upper limit, 10 unless SetMaxLives was called, so that call
            // must come before the load for other limits to count.
            slots[i]->BringIntoRange(fixes, mMaxLives[size_t(i)]);
        }
        r.SetContext({});
        fixes.SetContext({});
        int32_t last = int32_t(lastBallType);
        if (r.Int("lastBallType", last)) {
            // Checked as a number before the cast, so the enum only takes values from 0 to Num -
            // 1. A stored -1 is noted as a fix and becomes Normal.
            if (last >= 0 && last < int32_t(BallParamType::Num)) {
                lastBallType = BallParamType(last);
            } else {
                fixes.Note("lastBallType", last, 0);
                lastBallType = BallParamType::Normal;
            }
        }
        rewrite = haveCount && count != BallSlotNum;
    });
    if (rewrite) RewriteAfterLoad(WriteGameFile(Ball, BallDataBytes()));
    EndLoadStep();
}

void SaveData::LoadOneClickData() {
    LoadGameFile(OneClick, [this](double, BinaryReader& r, RangeFixes& fixes) {
        oneClickData.Load(r);
        oneClickData.BringIntoRange(fixes);
    });
    EndLoadStep();
}

void SaveData::LoadAchievementData() {
    // The fixes go unused here: the achievement values are kept as read.
    LoadGameFile(Achievement, [this](double, BinaryReader& r, RangeFixes&) { achievementData.Load(r); });
    EndLoadStep();
}

// ---- push file --------------------------------------------------------------------------------

void SaveData::LoadPushNotice() {
    if (!mLocation.hasPushFile) return;
    const std::string path = PushNoticePath();
    std::vector<uint8_t> bytes;
    std::string error;
    size_t fileSize = 0;
    switch (ReadSaveFile(path, 3 + MaxTailBytes, bytes, fileSize, error)) {
        case ReadStatus::Missing:
            mLog.Info("push notification file is not found.");
            mLog.Info("push notification path:" + path);
            mLog.Info("push notification checkpath:" + mLocation.appDataPath);
            mLog.Info("push notification checkpath2:" + mLocation.persistentDataPath);
            mLog.Info("push notification checkpath3:" + mLocation.pushDirectory);
            return;
        case ReadStatus::Unreadable:
            mLog.Errorf("{} could not be read ({}): its values stay as they are", path, error);
            return;
        case ReadStatus::Ok:
            break;
    }
    BinaryReader r(bytes);
    pushData.Load(r);
    if (r.Short()) ReportShort(path, r);
    mLog.Info("push unlock flat:" + std::to_string(pushData.unlockFlat));
    mLog.Info("push unlock updown:" + std::to_string(pushData.unlockUpDown));
    mLog.Info("push unlock special:" + std::to_string(pushData.unlockSpecial));
}

SaveResult SaveData::SavePushNotice() {
    if (!mLocation.hasPushFile) return {};
    SaveResult r;
    r.file = PushNoticePath();
    if (!FileExists(r.file)) {
        mLog.Info("push notification file is not found.");
        return r;
    }
    mLog.Info("push notification file saving...");
    BinaryWriter w;
    pushData.Save(w);
    // Goes to disk within this call even with a writer set, so a failure comes back in the result
    // at once.
    if (!WriteFileInPlace(r.file, w.bytes(), r.error)) r.ok = false;
    return r;
}

}  // namespace game
