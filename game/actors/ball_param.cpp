#include "game/actors/ball_param.h"

#include "engine/core/world.h"
#include "game/actors/actor_hub.h"
#include "game/actors/ball.h"
#include "game/core/game_manager.h"

namespace game {

void BallParam::LoadData() {
    if (!mData) mData = BallParamExcelData::Load(world().assets(), ballType);
}

void BallParam::Start() {
    world().log().Info("BallParam Start");
    LoadData();
    if (auto* ball = GetComponent<Ball>())
        ball->ApplySlot(mData->_PowerRate, mData->_BlurRate, mData->_SpinRate, mData->_SpinBlurRate);
    BindSaveLife();
}

void BallParam::BindSaveLife() {
    LoadData();
    if (GameManager* gm = hub::Game(world())) {
        BallInfo& info = ballType == BallParamType::Power ? gm->PowerBallInfo()
                         : ballType == BallParamType::Aim ? gm->AimBallInfo()
                                                          : gm->NormalBallInfo();
        BindLife(info.life);
    }
    // -1 is the save data's "never loaded" value.
    if (Life() == -1) SetLife(MaxLife());
}

bool BallParam::IsTutorial() {
    GameManager* gm = hub::Game(world());
    return gm ? gm->IsTutorial() : mIsTutorial;
}

void BallParam::Use() {
    if (ballType == BallParamType::Normal || IsTutorial()) return;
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

int BallParam::GetRepairCost() const {
    return RepairCost() * (MaxLife() - Life());
}

int BallParam::TutorialRepair() {
    int restored = MaxLife() - Life();
    SetLife(MaxLife());
    return restored;
}

void BallParam::TutorialSubLife(int sub) {
    SetLife(MaxLife() - sub);
}

void BallParam::Reflect(engine::TypeInfo<BallParam>& t) {
    t.Field("ballType", &BallParam::ballType);
    t.Method("Use", &BallParam::Use);
}

}  // namespace game

using game::BallParam;
ENGINE_REGISTER_COMPONENT(BallParam);
