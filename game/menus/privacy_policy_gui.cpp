/*
 * Puts the agree button's picture in the device language and, on Close, hides the window, sets the
 * first-start flag and saves it.
 */
#include "game/menus/privacy_policy_gui.h"

#include "engine/gui/sprite.h"
#include "game/core/game_manager.h"

namespace game {

void PrivacyPolicyGUI::Start() {
    // The button is found by its path in the window's hierarchy, so renaming either object there
    // breaks the lookup.
    engine::Transform* agree = transform().Find("Window/Button_Agree");
    engine::Sprite* sprite = agree ? agree->gameObject().GetComponent<engine::Sprite>() : nullptr;
    if (!sprite) {
        world().log().Error("PrivacyPolicyGUI: no agree button at Window/Button_Agree");
        return;
    }
    const bool japanese = world().platform().language == engine::SystemLanguage::Japanese;
    sprite->SetSprite(japanese ? "botton_agree_jp" : "botton_agree_en");
}

void PrivacyPolicyGUI::Close() {
    gameObject().SetActive(false);
    // Without a game manager the window still closes, but nothing is recorded.
    if (auto* gm = GameManager::Instance(world())) {
        gm->SetIsFirstStart(true);
        gm->Save();
    }
}

void PrivacyPolicyGUI::Reflect(engine::TypeInfo<PrivacyPolicyGUI>& t) {
    t.Field("LoginWindow", &PrivacyPolicyGUI::LoginWindow);
    t.Method("Close", &PrivacyPolicyGUI::Close);
}

}  // namespace game

using game::PrivacyPolicyGUI;
ENGINE_REGISTER_COMPONENT(PrivacyPolicyGUI);
