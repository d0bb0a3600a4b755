#pragma once
// PinDownEventData: the pin-fall event; the falling pin fills in its coins and gold flag just
// before posting it.
#include "game/core/event_data_component.h"

namespace game {

class PinDownEventData final : public EventDataComponent {
  public:
    int _Coin = 0;
    bool _IsGold = false;

    int Coin() const { return _Coin; }
    void SetCoin(int c) { _Coin = c; }
    bool IsGold() const { return _IsGold; }
    void SetIsGold(bool g) { _IsGold = g; }
    int Type() const override { return GameEventType::EventPinDown.Type(); }
    std::string TypeName() const override { return GameEventType::EventPinDown.TypeName(); }

    static void Reflect(engine::TypeInfo<PinDownEventData>& t) {
        t.Field("_Coin", &PinDownEventData::_Coin);
        t.Field("_IsGold", &PinDownEventData::_IsGold);
    }
};

}  // namespace game
