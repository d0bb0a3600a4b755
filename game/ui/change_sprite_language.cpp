/*
 * Builds a sprite name from a field and the language suffix and sets it on the object's sprite at
 * start.
 */
#include "game/ui/change_sprite_language.h"

#include "engine/gui/sprite.h"
#include "game/ui/language.h"

namespace game {

void ChangeSpriteLanguage::Start() {
    auto* sprite = GetComponent<engine::Sprite>();
    // Without a sprite component this is logged and nothing changes.
    if (!sprite) {
        world().log().Info("sprite is NULL");
        return;
    }
    sprite->SetSprite(spriteName + LanguageSuffix(world()));
}

void ChangeSpriteLanguage::Reflect(engine::TypeInfo<ChangeSpriteLanguage>& t) {
    t.Field("spriteName", &ChangeSpriteLanguage::spriteName);
}

}  // namespace game

using game::ChangeSpriteLanguage;
ENGINE_REGISTER_COMPONENT(ChangeSpriteLanguage);
