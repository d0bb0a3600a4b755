#pragma once
// LimitGUI: the limit panel of time and stroke stages (icon, counter, clear display); a frame
// stage hides it and shows the frame sheet instead.
#include "engine/core/ref.h"
#include "game/hud/clear_info_data.h"
#include "game/hud/hud_widget_ports.h"

namespace game {

class LimitGUI final : public LimitGUIPort {
  public:
    // Designer fields.
    engine::Ref<engine::GameObject> timeLimitIcon;
    engine::Ref<engine::GameObject> strokeLimitIcon;
    engine::Ref<ClearInfoData> cleaarInfo;

    static void Reflect(engine::TypeInfo<LimitGUI>& t);
    void Start() override;

    ClearInfoDataPort* CleaarInfo() override { return cleaarInfo.get(); }
};

}  // namespace game
