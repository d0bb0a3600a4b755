#pragma once
// BallSelectMenu: the in-stage menu that equips one of the three ball slots (normal, power, aim)
// and repairs a worn slot with coins. A repair is all or nothing: the slot goes back to full life
// only when every missing life can be paid for. A worn-out slot can still be equipped; the HUD's
// repair-please window then says why it cannot be thrown.
#include <vector>

#include "engine/core/ref.h"
#include "engine/gui/sprite.h"
#include "game/core/game_types.h"
#include "game/hud/hud_widget_ports.h"
#include "game/hud/number_counter.h"
#include "game/ui/auto_text_setter.h"

namespace game {

class BallSelectMenu final : public BallSelectMenuPort {
  public:
    // Designer fields.
    engine::Ref<NumberCounter> repairCost;
    engine::Ref<NumberCounter> playerCoinNum;
    std::vector<engine::Ref<engine::GameObject>> ballIcons;   // Normal, Power, Aim
    std::vector<engine::Ref<engine::GameObject>> ballFilter;  // over a slot with no life left
    engine::Ref<engine::Transform> equipCursor;
    std::vector<engine::Ref<engine::Sprite>> repairButtons;     // per slot; may be unset for Normal
    std::vector<engine::Ref<engine::Sprite>> repairOffButtons;  // the disabled faces
    engine::Ref<engine::GameObject> windowSprite;               // the repair confirmation
    engine::Ref<engine::GameObject> coinPos;
    engine::Ref<engine::GameObject> repairCompletionWindow;
    engine::Ref<engine::GameObject> coinShortWindow;
    engine::Ref<engine::GameObject> tutorialWindow;
    engine::Ref<AutoTextSetter> tutorialText;        // the explanation's pages
    engine::Ref<AutoTextSetter> ballExpositionText;  // the equipped slot's description (text 0, 1, 2)

    static void Reflect(engine::TypeInfo<BallSelectMenu>& t);
    void LateUpdate() override;

    void Open() override;
    void Close();
    engine::GameObject* GetCoinPos() override { return coinPos.get(); }
    void ChangeNormalBall();
    void ChangePowerBall();
    void ChangeAimBall();
    void OpenRepairWindowNormal();
    void OpenRepairWindowPower();
    void OpenRepairWindowAim();
    void RunRepair();
    void CloseRepairWindow();
    void OpenRepairCompletionWindow();
    void CloseRepairCompletionWindow();
    void OpenCoinShortWindow();
    void CloseCoinShortWindow();
    void RefreshSprites();
    void ChangeCursorParent(engine::GameObject* parent);
    void OpenTutorialWindow();
    void TouchTutorialNext();

    // The window on top, or null; the back key closes it (true) before it leaves the menu.
    engine::GameObject* OpenWindow() const;
    bool CloseTopWindow();
    BallParamType RepairTarget() const { return mRepairTarget; }
    bool Decided() const { return bDecide; }
    // The slot whose icon carries the equip cursor; Num when none does.
    BallParamType CursorSlot() const;

  private:
    void ChooseSlot(BallParamType slot, int text);
    void OpenRepairWindowFor(BallParamType slot);
    void UpdateFilters();
    // Shows each slot's repair button when its life is below `maxLife - missingBelow`, else its
    // disabled face.
    void UpdateRepairButtons(int missingBelow);
    engine::GameObject* Icon(BallParamType slot) const;
    BallParamType mRepairTarget = BallParamType::Normal;
    bool bDecide = false;
};

}  // namespace game
