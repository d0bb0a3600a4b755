#pragma once
// BallParam: the wear of one ball slot. Life lives in the slot's save record; maximum life and
// repair cost come from the slot's data record. Normal never wears, nor does any slot in the
// tutorial; a repair is all or nothing.
#include <memory>

#include "engine/core/game_object.h"
#include "game/actors/actor_types.h"
#include "game/actors/ball_param_excel_data.h"

namespace game {

class BallParam final : public engine::Behaviour {
  public:
    BallParamType ballType = BallParamType::Normal;

    void Start() override;

    void Use();
    // Coins charged: the full repair when haveMoney covers it, else nothing and 0.
    int Repair(int haveMoney);
    int GetRepairCost() const;
    int TutorialRepair();
    void TutorialSubLife(int sub);

    int Life() const { return *mLife; }
    void SetLife(int life) { *mLife = life; }
    int MaxLife() const { return mData ? mData->MaxLife() : 0; }
    int RepairCost() const { return mData ? mData->RepairCost() : 0; }

    // The save record's life field this slot wears (the game manager's ball info). Without one
    // the slot keeps its own, starting at -1 (full at the first load).
    void BindLife(int32_t& life) { mLife = &life; }
    // Binds the slot to its save record now (Start does it; a slot whose ball starts hidden is
    // bound only when first shown, and the tutorial fills every slot before that).
    void BindSaveLife();
    // Loads the data record now (Start does it when not done yet).
    void LoadData();
    // Without a game manager (tools, tests) the tutorial flag is the slot's own.
    void SetTutorial(bool on) { mIsTutorial = on; }

    static void Reflect(engine::TypeInfo<BallParam>& t);

  private:
    std::shared_ptr<const BallParamExcelData> mData;
    bool IsTutorial();
    int mOwnLife = -1;
    int32_t* mLife = &mOwnLife;
    bool mIsTutorial = false;
};

}  // namespace game
