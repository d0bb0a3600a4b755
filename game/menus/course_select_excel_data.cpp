/*
 * Turns the course list's JSON asset into three lists of records the menus can index by class and
 * course. LoadCourseSelectInfo reads the records through the two Reflect tables, has CheckClass
 * cut and mend each list on its own, and then makes a second pass over the release targets, which
 * need the final length of all three lists. A read error gives up the whole list, while a value
 * that was read but is out of range is logged and replaced. Infos maps a class to its list; Find
 * and the two tool methods go through it, so another class ends in null or in no action.
 */
#include "game/menus/course_select_excel_data.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/core/stage_excel_data.h"

namespace game {

// Each string is the key of that field in the JSON record, so renaming one cuts the field off from
// existing assets. mUnplayable has no entry: it starts false in a new record and CheckClass sets
// it.
void CourseInfo::Reflect(engine::RecordInfo<CourseInfo>& r) {
    r.Field("gender", &CourseInfo::gender);
    r.Field("limitType", &CourseInfo::limitType);
    r.Field("clearType", &CourseInfo::clearType);
    r.Field("limitNum", &CourseInfo::limitNum);
    r.Field("clearNum", &CourseInfo::clearNum);
    r.Field("missionCost", &CourseInfo::missionCost);
    r.Field("oil", &CourseInfo::oil);
    r.Field("isScoreMission", &CourseInfo::isScoreMission);
    r.Field("unLockClass", &CourseInfo::unLockClass);
    r.Field("unlockStageID", &CourseInfo::unlockStageID);
    r.Field("sceneNum", &CourseInfo::sceneNum);
    r.Field("spriteNum", &CourseInfo::spriteNum);
    r.Field("isContinuityStrike", &CourseInfo::isContinuityStrike);
    r.Field("classType", &CourseInfo::classType);
    r.Field("stageNo", &CourseInfo::stageNo);
}

void CourseSelectExcelData::Reflect(engine::RecordInfo<CourseSelectExcelData>& r) {
    r.Field("_FlatCourseInfos", &CourseSelectExcelData::_FlatCourseInfos);
    r.Field("_UpdownCourseInfos", &CourseSelectExcelData::_UpdownCourseInfos);
    r.Field("_SpecialCourseInfos", &CourseSelectExcelData::_SpecialCourseInfos);
}

// The pointer leads to the member list itself, not to a copy, so what a caller changes through it
// changes this object. The loader's second pass and the two tool methods depend on that.
std::vector<CourseInfo>* CourseSelectExcelData::Infos(ClassType classType) {
    switch (classType) {
        case ClassType::Flat:
            return &_FlatCourseInfos;
        case ClassType::UpDown:
            return &_UpdownCourseInfos;
        case ClassType::Special:
            return &_SpecialCourseInfos;
        default:
            return nullptr;
    }
}

// The other overload just picks an address and writes nothing, so casting const away here modifies
// no data, and the result is const again.
const std::vector<CourseInfo>* CourseSelectExcelData::Infos(ClassType classType) const {
    return const_cast<CourseSelectExcelData*>(this)->Infos(classType);
}

// The pointer leads into the vector's storage, so it must not be kept across createCourseInfos or
// anything else that resizes the list.
const CourseInfo* CourseSelectExcelData::Find(ClassType classType, int index) const {
    const auto* list = Infos(classType);
    if (!list || index < 0 || index >= int(list->size())) return nullptr;
    return &(*list)[size_t(index)];
}

// Replaces the whole list with default records, dropping what was there; a negative size gives an
// empty list.
void CourseSelectExcelData::createCourseInfos(ClassType classType, int size) {
    if (auto* list = Infos(classType)) list->assign(size_t(std::max(size, 0)), CourseInfo{});
}

// Overwrites an existing slot and never grows the list, so createCourseInfos has to size it first;
// an index outside the list is ignored.
void CourseSelectExcelData::setCourseInfos(ClassType classType, int index, const CourseInfo& courceInfo) {
    auto* list = Infos(classType);
    if (!list || index < 0 || index >= int(list->size())) return;
    (*list)[size_t(index)] = courceInfo;
}

std::string CourseSceneName(const CourseInfo& info, const std::string& prefix) {
    return prefix + info.sceneNum;
}

namespace {

// Leading zeros count: "012" passes, while "12", "1a2" and an empty string fail. The text is
// joined to scene and record names as it stands, so the digits must already be padded.
bool IsSceneNumber(const std::string& s) {
    return s.size() == 3 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Checks one class's list in place; every message names the file, the class, the course and the
// field.
void CheckClass(engine::World& world, const std::string& file, ClassType classType, std::vector<CourseInfo>& list) {
    auto& log = world.log();
    const char* cls = ClassTypeName(classType);
    // The cut comes before the loop, so records past the limit produce no field messages of their
    // own.
    if (int(list.size()) > kStagesPerClass) {
        log.Errorf("{}: class {} lists {} courses; a class holds {}, the rest are left out", file, cls,
                   list.size(), kStagesPerClass);
        list.resize(size_t(kStagesPerClass));
    }
    for (size_t i = 0; i < list.size(); ++i) {
        CourseInfo& c = list[i];
        // Captures by reference, so each message carries the current i. The callers below that
        // pass c_str() of a temporary rely on it living until the call returns.
        auto bad = [&](const char* field, const std::string& value, const char* what) {
            log.Errorf("{}: class {}, course {}: field '{}': {} {}", file, cls, i, field, value, what);
        };
        // Values from the asset can lie outside the enumerators, and Num is the exclusive upper
        // bound. The mission labels index their name tables by limitType and clearType, so both
        // are mended before a window uses them.
        if (int(c.limitType) < 0 || int(c.limitType) >= int(LimitType::Num)) {
            bad("limitType", std::to_string(int(c.limitType)), "is not a limit type; using Frame");
            c.limitType = LimitType::Frame;
        }
        if (int(c.clearType) < 0 || int(c.clearType) >= int(ClearType::Num)) {
            bad("clearType", std::to_string(int(c.clearType)), "is not a clear type; using Score");
            c.clearType = ClearType::Score;
        }
        if (int(c.gender) < 0 || int(c.gender) >= int(Gender::Num)) {
            bad("gender", std::to_string(int(c.gender)), "is not a character; using Man");
            c.gender = Gender::Man;
        }
        // -1 is the regular "releases nothing" and passes silently; another negative such as -5 is
        // reported and becomes -1. The upper bound waits for the loader's second pass, as the
        // target list may not be cut yet.
        if (c.unlockStageID != -1) {
            if (!IsPlayableClass(c.unLockClass)) {
                bad("unLockClass", ClassTypeName(c.unLockClass), "is not a course class; the course releases nothing");
                c.unlockStageID = -1;
            } else if (c.unlockStageID < 0) {
                bad("unlockStageID", std::to_string(c.unlockStageID), "is not a course index; the course releases nothing");
                c.unlockStageID = -1;
            }
        }
        // The first failing test ends the chain, so a course gets at most one sceneNum message. A
        // failing course is marked rather than erased: erasing it would shift the index of every
        // later course and with it the release targets that point there.
        if (!IsSceneNumber(c.sceneNum)) {
            bad("sceneNum", "'" + c.sceneNum + "'", "is not a three-digit scene number; the course stays locked");
            c.mUnplayable = true;
        } else if (!world.assets().Exists("Scenes/" + CourseSceneName(c), {".json"})) {
            bad("sceneNum", "'" + c.sceneNum + "'", ("names no scene " + CourseSceneName(c) + "; the course stays locked").c_str());
            c.mUnplayable = true;
        } else if (!world.assets().Exists(StageExcelData::AssetPrefix + c.sceneNum, {".json"})) {
            // The stage would run on the fallback record: another mission than the window shows.
            bad("sceneNum", "'" + c.sceneNum + "'",
                fmt::format("has no stage record {}{}.json; the course stays locked", StageExcelData::AssetPrefix,
                            c.sceneNum)
                    .c_str());
            c.mUnplayable = true;
        }
    }
}

}  // namespace

std::shared_ptr<CourseSelectExcelData> LoadCourseSelectInfo(engine::World& world, const std::string& path) {
    auto& log = world.log();
    const std::string file = path + ".json";
    std::shared_ptr<const engine::Json> json;
    // A missing asset is not passed to LoadJson; json stays null and just the general error line
    // follows. An asset holding, say, a JSON array gets the more exact line first.
    if (world.assets().Exists(path, {".json"})) json = world.assets().LoadJson(path);
    if (!json || !json->is_object()) {
        if (json) log.Errorf("{}: a course list must be a JSON object", file);
        log.Error("CourseSelectInfo.xls Load Error");
        return nullptr;
    }
    auto data = std::make_shared<CourseSelectExcelData>();
    // The context carries the log and file name into the reader and brings back the error count
    // tested below.
    engine::ReadContext ctx;
    ctx.world = &world;
    ctx.log = &log;
    ctx.file = file;
    engine::ReadRecord(*json, *data, ctx);
    if (ctx.errors > 0) {
        // A half-read list would show wrong courses and prices: none is better.
        log.Error("CourseSelectInfo.xls Load Error");
        return nullptr;
    }
    // Fields that range over the three lists are checked after they are all cut to size.
    CheckClass(world, file, ClassType::Flat, data->_FlatCourseInfos);
    CheckClass(world, file, ClassType::UpDown, data->_UpdownCourseInfos);
    CheckClass(world, file, ClassType::Special, data->_SpecialCourseInfos);
    for (ClassType c : {ClassType::Flat, ClassType::UpDown, ClassType::Special}) {
        // Infos cannot return null here, since the loop names exactly the three classes it knows.
        auto& list = *data->Infos(c);
        for (size_t i = 0; i < list.size(); ++i) {
            CourseInfo& info = list[i];
            if (info.unlockStageID < 0) continue;
            // An index of 0 or more got past CheckClass, which has already turned the target into
            // -1 for a class that is not playable. The pointer is used without a null test on that
            // ground.
            const auto* target = data->Infos(info.unLockClass);
            // Indexes start at 0, so the list's length is itself out of range: a target class with
            // 3 courses accepts 0 to 2, and 3 is reported.
            if (info.unlockStageID >= int(target->size())) {
                log.Errorf("{}: class {}, course {}: field 'unlockStageID': {} is past the {} courses of class {}; "
                           "the course releases nothing",
                           file, ClassTypeName(c), i, info.unlockStageID, target->size(),
                           ClassTypeName(info.unLockClass));
                info.unlockStageID = -1;
            }
        }
    }
    return data;
}

}  // namespace game
