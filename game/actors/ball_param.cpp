#include "game/actors/ball_param.h"

#include "engine/core/world.h"

namespace game {

void BallParam::LoadData() {
    if (!mData) mData = BallParamExcelData::Load(world().assets(), ballType);
}

void BallParam::Start() {
    world().log().Info("BallParam Start");
    LoadData();
    // -1 is the save data's "never loaded" value.
    if (Life() == -1) SetLife(MaxLife());
}

void BallParam::Use() {
    if (ballType == BallParamType::Normal || mIsTutorial) return;
    SetLife(Life() - 1);
    if (Life() <= 0) {
        SetLife(0);
        world().log().Info("this ball is destoyed!");
    }
}

int BallParam::Repair(int haveMoney) {
    LoadData();
    int missing = MaxLife() - Life();
    int affordable = RepairCost() > 0 ? haveMoney / RepairCost() : 0;
    int added = 0;
    if (affordable >= missing) {
        added = missing;
        SetLife(Life() + missing);
    }
    int cost = RepairCost() * added;
    world().log().Infof("add life = {} use money = {}", added, cost);
    return cost;
}

int BallParam::GetRepairCost() const { return RepairCost() * (MaxLife() - Life()); }

int BallParam::TutorialRepair() {
    int restored = MaxLife() - Life();
    SetLife(MaxLife());
    return restored;
}

void BallParam::TutorialSubLife(int sub) { SetLife(MaxLife() - sub); }

void BallParam::Reflect(engine::TypeInfo<BallParam>& t) {
    t.Field("ballType", &BallParam::ballType);
    t.Method("Use", &BallParam::Use);
}

}  // namespace game

using game::BallParam;
ENGINE_REGISTER_COMPONENT(BallParam);
