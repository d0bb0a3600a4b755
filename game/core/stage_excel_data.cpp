/*
 * Finds and loads a stage's limits, star thresholds and reward by scene name. LoadForScene cuts
 * the stage id out of the name, LoadAsset reads that record and repairs its values, and
 * CheckStarOrder sorts the thresholds that its limit type uses. If the stage's own record cannot
 * be loaded, a fallback asset is tried, and the result is null when that fails too. Given a
 * GameManager, LoadForScene also stores the scene name there and, where no class is chosen yet,
 * the class derived from the id.
 */
#include "game/core/stage_excel_data.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/core/game_manager.h"

namespace game {

void StageExcelData::Reflect(engine::RecordInfo<StageExcelData>& r) {
    r.Field("_LimitType", &StageExcelData::_LimitType);
    r.Field("_FrameLimit", &StageExcelData::_FrameLimit);
    r.Field("_TimeLimit", &StageExcelData::_TimeLimit);
    r.Field("_StrokeLimit", &StageExcelData::_StrokeLimit);
    r.Field("_ResultFrameLimit", &StageExcelData::_ResultFrameLimit);
    r.Field("_ResultTimeLimit", &StageExcelData::_ResultTimeLimit);
    r.Field("_ResultStrokeLimit", &StageExcelData::_ResultStrokeLimit);
    r.Field("_IsScoreMission", &StageExcelData::_IsScoreMission);
    r.Field("_IsNotPinReset", &StageExcelData::_IsNotPinReset);
    r.Field("_GoldPinRandom", &StageExcelData::_GoldPinRandom);
    r.Field("_ClearType", &StageExcelData::_ClearType);
    r.Field("_ClearScore", &StageExcelData::_ClearScore);
    r.Field("_ClearReward", &StageExcelData::_ClearReward);
    r.Field("_LeaderBoardID", &StageExcelData::_LeaderBoardID);
    r.Field("_LeaderBoardID_Android", &StageExcelData::_LeaderBoardID_Android);
    r.Field("_IsContinuityStrike", &StageExcelData::_IsContinuityStrike);
}

// Up to three characters after the first "Stage": "Stage203" gives "203", "Stage7" gives "7". A
// name that ends in "Stage" gives an empty string, as substr accepts a start equal to the length.
std::string StageExcelData::StageIdOf(const std::string& sceneName) {
    size_t at = sceneName.find("Stage");
    if (at == std::string::npos) return {};
    return sceneName.substr(at + 5, 3);
}

std::shared_ptr<StageExcelData> StageExcelData::LoadAsset(engine::World& world, const std::string& path) {
    if (!world.assets().Exists(path, {".json"})) return nullptr;
    auto json = world.assets().LoadJson(path);
    if (!json) return nullptr;  // malformed: the loader logged where
    if (!json->is_object()) {
        world.log().Errorf("{}.json: a stage record must be a JSON object", path);
        return nullptr;
    }
    auto rec = world.assets().LoadData<StageExcelData>(path);
    if (!rec) return nullptr;
    const std::string file = path + ".json";
    auto bad = [&](const char* field, const std::string& value, const char* why) {
        world.log().Errorf("{}: field '{}': {} {}", file, field, value, why);
    };
    // Values the rest of the game cannot work with are reported and replaced.
    if (int(rec->_LimitType) < 0 || int(rec->_LimitType) >= int(LimitType::Num)) {
        bad("_LimitType", std::to_string(int(rec->_LimitType)), "is not a limit type; using Frame");
        rec->_LimitType = LimitType::Frame;
    }
    if (int(rec->_ClearType) < 0 || int(rec->_ClearType) >= int(ClearType::Num)) {
        bad("_ClearType", std::to_string(int(rec->_ClearType)), "is not a clear type; using Score");
        rec->_ClearType = ClearType::Score;
    }
    // The frame tables hold ten frames. A time or stroke stage may leave the count out (0).
    const bool frameStage = rec->_LimitType == LimitType::Frame;
    // Relies on _LimitType being repaired above: an unknown type is held to the frame stage's
    // minimum of 1.
    if (rec->_FrameLimit > MaxFrame || rec->_FrameLimit < (frameStage ? 1 : 0)) {
        // A frame stage with 0 gets 1, and a count above MaxFrame gets MaxFrame. A time or stroke
        // stage keeps 0, but -1 becomes 1.
        const int used = std::clamp(rec->_FrameLimit, 1, MaxFrame);
        bad("_FrameLimit", std::to_string(rec->_FrameLimit),
            fmt::format("is outside 1-{}, the frame tables' size; using {}", MaxFrame, used).c_str());
        rec->_FrameLimit = used;
    }
    CheckStarOrder(*rec, file, world.log());
    return rec;
}

namespace {

// "[a, b, c]" of the three star thresholds a rank is taken from.
template <class T>
std::string Thresholds(const std::array<T, 4>& t) {
    return fmt::format("[{}, {}, {}]", t[0], t[1], t[2]);
}

// Three stars must ask the most: the highest score, or the fewest seconds or throws. Out of order,
// a worse result would earn a better rank; sorted, the record keeps what it meant.
template <class T, class Better>
void OrderStars(std::array<T, 4>& t, const char* field, const std::string& file, engine::Log& log, Better better) {
    // Checking neighbours is enough because the order is transitive. better is strict, so equal
    // thresholds pass as ordered.
    if (!better(t[1], t[0]) && !better(t[2], t[1])) return;
    const std::string was = Thresholds(t);
    // Sorts the first three only; the fourth element stays where it is. Frame scores [50, 80, 65]
    // become [80, 65, 50].
    std::sort(t.begin(), t.begin() + 3, [&](T a, T b) { return better(a, b); });
    log.Errorf("{}: field '{}': star thresholds {} are out of order (three stars must ask the most); using {}", file,
               field, was, Thresholds(t));
}

}  // namespace

// Looks only at the table that the record's limit type selects; the other two may stay out of
// order unreported.
void StageExcelData::CheckStarOrder(StageExcelData& rec, const std::string& file, engine::Log& log) {
    switch (rec._LimitType) {
        case LimitType::Frame:
            OrderStars(rec._ResultFrameLimit, "_ResultFrameLimit", file, log, [](int a, int b) { return a > b; });
            break;
        case LimitType::Time:
            OrderStars(rec._ResultTimeLimit, "_ResultTimeLimit", file, log, [](float a, float b) { return a < b; });
            break;
        case LimitType::Stroke:
            OrderStars(rec._ResultStrokeLimit, "_ResultStrokeLimit", file, log, [](int a, int b) { return a < b; });
            break;
        default:
            break;
    }
}

std::shared_ptr<StageExcelData> StageExcelData::LoadForScene(engine::World& world,
                                                             const std::string& sceneName, GameManager* gm) {
    const std::string stageId = StageIdOf(sceneName);
    std::shared_ptr<StageExcelData> rec;
    // A shorter id names no record, so it goes straight to the fallback.
    if (stageId.size() == 3) rec = LoadAsset(world, AssetPrefix + stageId);
    if (!rec) {
        world.log().Error("StageInfo.xls Load Error = " + sceneName);
        rec = LoadAsset(world, FallbackAsset);
        if (!rec) world.log().Errorf("the fallback stage record '{}' is missing too", FallbackAsset);
    }
    if (!gm) return rec;
    gm->SetNextSceneName(sceneName);
    // A class chosen earlier is kept, even if the scene's id points to another.
    if (gm->GetClassType() == ClassType::Num) {
        // The digit test also keeps std::stoi from throwing on an id such as "abc".
        bool numeric = stageId.size() == 3 && std::all_of(stageId.begin(), stageId.end(),
                                                          [](char c) { return c >= '0' && c <= '9'; });
        if (numeric) {
            // The hundreds digit is the class plus one, as in GetMissionNo: "203" gives 2 - 1 = 1,
            // UpDown. "042" gives -1, raised to 0, Flat; "512" gives 4, beyond Special, and ends
            // as Flat with an error.
            int c = std::max(std::stoi(stageId) / 100 - 1, 0);
            if (c > int(ClassType::Special)) {
                world.log().Errorf("stage id {} of scene '{}' belongs to no course class; using Flat",
                                   stageId, sceneName);
                c = int(ClassType::Flat);
            }
            gm->SetClassType(ClassType(c));
        } else {
            gm->SetClassType(ClassType::Flat);
        }
    }
    // Must follow the class choice, since GetMissionNo returns 0 for Num. The number uses the
    // manager's stage number, not the scene's id: UpDown with stage 0 logs 200 even for
    // "Stage203".
    world.log().Info("GetMissionNo" + std::to_string(gm->GetMissionNo()));
    return rec;
}

}  // namespace game
