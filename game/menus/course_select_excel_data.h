#pragma once
// The course list: one CourseInfo record per course, in course order, for each of the three
// classes. A data asset ("Data/CourseSelectInfo") in the records' field names; the game only reads
// it. LoadCourseSelectInfo checks what the menus rely on and reports every fault it mends.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/core/base_excel_data.h"
#include "game/core/game_types.h"

namespace game {

struct CourseInfo {
    Gender gender = Gender::Man;
    LimitType limitType = LimitType::Frame;
    ClearType clearType = ClearType::Score;
    int limitNum = 0;
    int clearNum = 0;
    int missionCost = 0;  // 0 or less: free
    int oil = 0;
    bool isScoreMission = false;
    ClassType unLockClass = ClassType::Flat;
    int unlockStageID = -1;  // -1: clearing this course releases nothing
    std::string sceneNum;    // the stage scene is "Stage" + sceneNum
    std::string spriteNum = "000";
    bool isContinuityStrike = false;
    ClassType classType = ClassType::Flat;
    int stageNo = 0;

    // Set by the loader, not read from the asset: the course's scene or stage record is missing,
    // so the course stays locked and is never loaded.
    bool mUnplayable = false;

    Gender GetGender() const { return gender; }
    LimitType GetLimitType() const { return limitType; }
    ClearType GetClearType() const { return clearType; }
    int LimitNum() const { return limitNum; }
    int ClearNum() const { return clearNum; }
    int MissionCost() const { return missionCost; }
    ClassType UnLockClass() const { return unLockClass; }
    int UnlockStageID() const { return unlockStageID; }
    const std::string& SceneNum() const { return sceneNum; }
    const std::string& SpriteNum() const { return spriteNum; }
    bool IsContinuityStrike() const { return isContinuityStrike; }

    static void Reflect(engine::RecordInfo<CourseInfo>& r);
};

class CourseSelectExcelData : public BaseExcelData {
  public:
    static constexpr const char* AssetPath = "Data/CourseSelectInfo";

    std::vector<CourseInfo> _FlatCourseInfos;
    std::vector<CourseInfo> _UpdownCourseInfos;
    std::vector<CourseInfo> _SpecialCourseInfos;

    const std::vector<CourseInfo>& FlatCourseInfos() const { return _FlatCourseInfos; }
    const std::vector<CourseInfo>& UpdownCourseInfos() const { return _UpdownCourseInfos; }
    const std::vector<CourseInfo>& SpecialCourseInfos() const { return _SpecialCourseInfos; }

    // The list of a class; null for Num.
    std::vector<CourseInfo>* Infos(ClassType classType);
    const std::vector<CourseInfo>* Infos(ClassType classType) const;
    // A course record, or null when the class or index is outside the lists.
    const CourseInfo* Find(ClassType classType, int index) const;

    // For the tool that builds the asset: both do nothing for a class other than the three.
    void createCourseInfos(ClassType classType, int size);
    void setCourseInfos(ClassType classType, int index, const CourseInfo& courceInfo);

    static void Reflect(engine::RecordInfo<CourseSelectExcelData>& r);
};

// Loads and checks the course list. Null when the asset is missing or not a course list (logged
// "CourseSelectInfo.xls Load Error"). Otherwise every fault is logged with the file, class,
// index and field, and mended: a list longer than a class holds is cut, a bad release target
// releases nothing, and a course whose scene or stage record is missing is marked so it stays locked.
std::shared_ptr<CourseSelectExcelData> LoadCourseSelectInfo(engine::World& world,
                                                            const std::string& path = CourseSelectExcelData::AssetPath);

// "Stage" + the course's scene number.
std::string CourseSceneName(const CourseInfo& info, const std::string& prefix = "Stage");

}  // namespace game
