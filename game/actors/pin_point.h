#pragma once
// PinPoint: a spot of a pin set. Creates its pin from "Prefab/Pin/Pin" or "Prefab/Pin/PinBig" when
// the scene creates the spot, as its child at the spot, and removes the placeholder model.
#include "engine/core/game_object.h"

namespace game {

enum class PinType { Normal = 0, Big = 1, Num = 2 };

class Pin;

class PinPoint final : public engine::Behaviour {
  public:
    static constexpr const char* kPinFolder = "Prefab/Pin/";

    engine::Ref<engine::GameObject> positionPin;
    PinType pinType = PinType::Normal;

    void Awake() override;

    engine::GameObject* PinMain() const { return pinMain.get(); }
    Pin* GetPin() const;

    static void Reflect(engine::TypeInfo<PinPoint>& t);

  private:
    engine::Ref<engine::GameObject> pinMain;
};

}  // namespace game

ENGINE_ENUM_NAMES(game::PinType, "Normal", "Big", "Num");
