/*
 * Turns a ball slot into its data record: the slot's name gives the path, the path gives the
 * record, and Load then checks it field by field. Bad values are logged and replaced in the record
 * itself, so a caller gets a usable record and never null.
 */
#include "game/actors/ball_param_excel_data.h"

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace game {

const char* BallParamTypeName(BallParamType t) {
    switch (t) {
        case BallParamType::Normal:
            return "Normal";
        case BallParamType::Power:
            return "Power";
        case BallParamType::Aim:
            return "Aim";
        default:
            return "";
    }
}

std::string BallParamExcelData::PathFor(BallParamType slot) {
    return std::string("Data/Ball/") + BallParamTypeName(slot) + "Ball";
}

std::shared_ptr<const BallParamExcelData> BallParamExcelData::Load(engine::Assets& assets,
                                                                   BallParamType slot) {
    std::string path = PathFor(slot);
    auto data = assets.LoadData<BallParamExcelData>(path);
    if (!data) return std::make_shared<BallParamExcelData>();
    // Zero is accepted here and for the repair cost; only the factors further down must be above
    // it.
    if (data->_MaxLife < 0) {
        assets.log().Errorf("{}.json: field '_MaxLife': {} is below 0; using 10", path, data->_MaxLife);
        data->_MaxLife = 10;
    }
    if (data->_RepairCost < 0) {
        assets.log().Errorf("{}.json: field '_RepairCost': {} is below 0; using 0", path, data->_RepairCost);
        data->_RepairCost = 0;
    }
    // Each pair holds a pointer into the record, so writing through value corrects the record. The
    // test also catches a NaN, which is not above 0.
    for (auto [name, value] : {std::pair{"_PowerRate", &data->_PowerRate}, std::pair{"_BlurRate", &data->_BlurRate},
                               std::pair{"_SpinRate", &data->_SpinRate},
                               std::pair{"_SpinBlurRate", &data->_SpinBlurRate}}) {
        if (*value > 0) continue;
        assets.log().Errorf("{}.json: field '{}': {} is not above 0; using 1", path, name, *value);
        *value = 1;
    }
    return data;
}

}  // namespace game
