#include "game/save/save_data.h"

#include "game/save/save_file_io.h"

namespace game {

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
        flatClassInfo[size_t(i)].Save(w);
        updownClassInfo[size_t(i)].Save(w);
        specialClassInfo[size_t(i)].Save(w);
    }
    return w.bytes();
}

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

SaveResult SaveData::WriteGameFile(const char* name, const std::vector<uint8_t>& bytes) {
    SaveResult r;
    r.file = PathOf(name);
    if (!WriteFileAtomically(r.file, bytes, r.error)) r.ok = false;
    return r;
}

SaveResult SaveData::SaveSystemData() {
    return WriteGameFile(SystemDataName, SystemDataBytes());
}
SaveResult SaveData::SavePlayerData() {
    return WriteGameFile(PlayerDataName, PlayerDataBytes());
}
SaveResult SaveData::SaveStageData() {
    return WriteGameFile(StageDataName, StageDataBytes());
}
SaveResult SaveData::SaveBallData() {
    return WriteGameFile(BallDataName, BallDataBytes());
}
SaveResult SaveData::SaveOneClickData() {
    return WriteGameFile(OneClickDataName, OneClickDataBytes());
}
SaveResult SaveData::SaveAchievementData() {
    return WriteGameFile(AchievementDataName, AchievementDataBytes());
}

SaveTransaction SaveData::Transaction() const {
    return SaveTransaction(mLocation.documentPath,
                           {SystemDataName, PlayerDataName, StageDataName, BallDataName, OneClickDataName,
                            AchievementDataName});
}

SaveResult SaveData::Save() {
    // The six files change together or not at all: a kill mid-save never leaves coins in
    // player.dat without the clear in stage.dat that paid them.
    return Transaction().Commit({{SystemDataName, SystemDataBytes()},
                                 {PlayerDataName, PlayerDataBytes()},
                                 {StageDataName, StageDataBytes()},
                                 {BallDataName, BallDataBytes()},
                                 {OneClickDataName, OneClickDataBytes()},
                                 {AchievementDataName, AchievementDataBytes()}});
}

// ---- loading ----------------------------------------------------------------------------------

void SaveData::Load() {
    Transaction().Recover(mLog);
    LoadSystemData();
    LoadPlayerData();
    LoadStageData();
    LoadBallData();
    LoadOneClickData();
    LoadAchievementData();
    LoadPushNotice();
}

void SaveData::ReportShort(const std::string& path, const BinaryReader& r) {
    mLog.Errorf("{} ends after {} bytes: '{}' and the fields after it keep their current values", path,
                r.size(), r.FirstMissing());
}

void SaveData::RewriteAfterLoad(SaveResult result) {
    if (!result) mLog.Errorf("{}: {}", result.file, result.error);
}

bool SaveData::LoadGameFile(const GameFile& f, const std::function<SaveResult()>& create,
                            const std::function<void(double, BinaryReader&)>& read) {
    const std::string path = PathOf(f.name);
    if (f.loadPrefix) mLog.Info(std::string(f.loadPrefix) + path);
    std::vector<uint8_t> bytes;
    std::string error;
    switch (ReadWholeFile(path, bytes, error)) {
        case ReadStatus::Missing: {
            SaveResult r = create();
            if (!r) {
                mLog.Errorf("{}: {}", r.file, r.error);
                return false;
            }
            mLog.Info(f.createdMessage);
            return false;
        }
        case ReadStatus::Unreadable:
            // Left alone: overwriting it with fresh values would lose what it may still hold.
            mLog.Errorf("{} could not be read ({}): its values stay as they are", path, error);
            return false;
        case ReadStatus::Ok:
            break;
    }
    BinaryReader r(bytes);
    double version = 0.0;
    if (r.Double("version", version) && f.versionMessage && version != 0.0) mLog.Info(f.versionMessage);
    read(version, r);
    if (r.Short()) ReportShort(path, r);
    return true;
}

void SaveData::LoadSystemData() {
    static const GameFile f{SystemDataName, "LoadSystemData = ", "new system data created.",
                            "system data version is different."};
    LoadGameFile(
        f, [this] { return SaveSystemData(); },
        [this](double, BinaryReader& r) {
            systemData.Load(r);
            // Volumes beyond the slider's range would make the sound manager play louder than full.
            auto check = [this](const char* field, int32_t& v) {
                if (v >= 0 && v <= 100) return;
                int32_t fixed = v < 0 ? 0 : 100;
                mLog.Errorf("{}: {} {} is outside 0-100; using {}", PathOf(SystemDataName), field, v, fixed);
                v = fixed;
            };
            check("bgmVolume", systemData.bgmVolume);
            check("seVolume", systemData.seVolume);
        });
}

void SaveData::LoadPlayerData() {
    static const GameFile f{PlayerDataName, "LoadPlayerData = ", "new player data created.", nullptr};
    LoadGameFile(
        f,
        [this] {
            playerData.money = playerData.FirstMoney();
            return SavePlayerData();
        },
        [this](double version, BinaryReader& r) { playerData.Load(version, r); });
}

void SaveData::LoadStageData() {
    static const GameFile f{StageDataName, "LoadStageData = ", "new stage data created.",
                            "stage clear data version is different."};
    bool rewrite = false;
    LoadGameFile(
        f, [this] { return SaveStageData(); },
        [this, &rewrite](double, BinaryReader& r) {
            int32_t count = 0;
            if (!r.Int("entry count", count)) return;
            int steps = count;
            if (count > StageDataNum) {
                mLog.Errorf("{} holds {} stages per class, more than {}: the first {} are read",
                            PathOf(StageDataName), count, StageDataNum, StageDataNum);
                steps = StageDataNum;
            }
            StageArray* arrays[] = {&flatClassInfo, &updownClassInfo, &specialClassInfo};
            const char* names[] = {"flat", "updown", "special"};
            for (int i = 0; i < steps; ++i)
                for (int c = 0; c < 3; ++c) {
                    r.SetContext(std::string(names[c]) + "[" + std::to_string(i) + "].");
                    (*arrays[c])[size_t(i)].Load(r);
                }
            r.SetContext({});
            rewrite = count != StageDataNum;
        });
    if (rewrite) RewriteAfterLoad(SaveStageData());
}

void SaveData::LoadBallData() {
    static const GameFile f{BallDataName, "LoadBallData = ", "new ball data created.",
                            "ball data version is different."};
    bool rewrite = false;
    LoadGameFile(
        f, [this] { return SaveBallData(); },
        [this, &rewrite](double, BinaryReader& r) {
            int32_t count = 0;
            bool haveCount = r.Int("slot count", count);
            // The three lives and the last slot follow whatever the count says.
            r.SetContext("normalBallInfo.");
            normalBallInfo.Load(r);
            r.SetContext("powerBallInfo.");
            powerBallInfo.Load(r);
            r.SetContext("aimBallInfo.");
            aimBallInfo.Load(r);
            r.SetContext({});
            int32_t last = int32_t(lastBallType);
            if (r.Int("lastBallType", last)) {
                if (last >= 0 && last < int32_t(BallParamType::Num)) {
                    lastBallType = BallParamType(last);
                } else {
                    mLog.Errorf("{}: lastBallType {} is not a ball slot; using Normal", PathOf(BallDataName),
                                last);
                    lastBallType = BallParamType::Normal;
                }
            }
            rewrite = haveCount && count != BallSlotNum;
        });
    if (rewrite) RewriteAfterLoad(SaveBallData());
}

void SaveData::LoadOneClickData() {
    static const GameFile f{OneClickDataName, nullptr, "new oneclick data created.", nullptr};
    LoadGameFile(
        f, [this] { return SaveOneClickData(); }, [this](double, BinaryReader& r) { oneClickData.Load(r); });
}

void SaveData::LoadAchievementData() {
    static const GameFile f{AchievementDataName, nullptr, "new achievement data created.", nullptr};
    LoadGameFile(
        f, [this] { return SaveAchievementData(); },
        [this](double, BinaryReader& r) { achievementData.Load(r); });
}

// ---- push file --------------------------------------------------------------------------------

void SaveData::LoadPushNotice() {
    if (!mLocation.hasPushFile) return;
    const std::string path = PushNoticePath();
    std::vector<uint8_t> bytes;
    std::string error;
    switch (ReadWholeFile(path, bytes, error)) {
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
    if (!WriteFileInPlace(r.file, w.bytes(), r.error)) r.ok = false;
    return r;
}

}  // namespace game
