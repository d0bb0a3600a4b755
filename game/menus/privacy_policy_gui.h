#pragma once
// PrivacyPolicyGUI: the agreement window a new player sees on the title. Agreeing records it and
// saves at once.
#include "engine/core/world.h"

namespace game {

class PrivacyPolicyGUI final : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> LoginWindow;  // kept for the scene data; not used here

    void Start() override;
    void Close();

    static void Reflect(engine::TypeInfo<PrivacyPolicyGUI>& t);
};

}  // namespace game
