#pragma once
// One ball slot's wear record: "Data/Ball/NormalBall", "Data/Ball/PowerBall", "Data/Ball/AimBall".
#include <memory>
#include <string>

#include "engine/core/reflection.h"
#include "game/actors/actor_types.h"

namespace engine {
class Assets;
}

namespace game {

struct BallParamExcelData {
    int _MaxLife = 10;
    int _RepairCost = 0;  // coins per life
    // How the slot plays, as factors on its ball kind's values (1: as the kind is).
    float _PowerRate = 1;     // the throw's power and the top speed (the ball's mass is kept)
    float _BlurRate = 1;      // the throw's spread
    float _SpinRate = 1;      // how strongly the ball answers the spin pad
    float _SpinBlurRate = 1;  // how much that answer varies from flick to flick

    int MaxLife() const { return _MaxLife; }
    int RepairCost() const { return _RepairCost; }

    // "Data/Ball/" + slot name + "Ball".
    static std::string PathFor(BallParamType slot);
    // The slot's record; on a missing file, or values below 0 (factors at or below 0), an error
    // naming the file and field and the defaults (10 lives, free repair, factors 1) so the stage
    // can go on.
    static std::shared_ptr<const BallParamExcelData> Load(engine::Assets& assets, BallParamType slot);

    static void Reflect(engine::RecordInfo<BallParamExcelData>& r) {
        r.Field("_MaxLife", &BallParamExcelData::_MaxLife);
        r.Field("_RepairCost", &BallParamExcelData::_RepairCost);
        r.Field("_PowerRate", &BallParamExcelData::_PowerRate);
        r.Field("_BlurRate", &BallParamExcelData::_BlurRate);
        r.Field("_SpinRate", &BallParamExcelData::_SpinRate);
        r.Field("_SpinBlurRate", &BallParamExcelData::_SpinBlurRate);
    }
};

}  // namespace game
