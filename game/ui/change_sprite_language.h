#pragma once
// ChangeSpriteLanguage: gives the sprite on its object the device language's variant,
// spriteName + "_jp" or "_en", before the first frame.
#include <string>

#include "engine/core/component.h"

namespace game {

class ChangeSpriteLanguage final : public engine::Behaviour {
  public:
    std::string spriteName;  // without the language suffix

    void Start() override;
    static void Reflect(engine::TypeInfo<ChangeSpriteLanguage>& t);
};

}  // namespace game
