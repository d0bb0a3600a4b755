/*
 * Runs the title scene as a small state machine. Start sets up the music, the panel and the two
 * windows, and the button handlers act on SocialManager and the login window. TitleEnd only raises
 * a flag, which the next Update turns into a save and a scene change.
 */
#include "game/menus/title_manager.h"

#include "game/core/game_manager.h"
#include "game/social/social_manager.h"
#include "game/sound/sound_manager.h"

namespace game {

void TitleManager::Start() {
    auto& w = world();
    if (auto* sound = SoundManager::Instance(w)) sound->PlayBGM("TitleBGM", BGMType::Primary);
    const bool japanese = w.platform().language == engine::SystemLanguage::Japanese;
    // Any language other than Japanese gets the English panel.
    const auto& panel = japanese ? TitleGUI_Jp : TitleGUI_En;
    if (panel) {
        mTitleGUI = engine::Ref<engine::GameObject>(w.Instantiate(*panel));
    } else {
        w.log().Errorf("TitleManager: no title panel template for {}", japanese ? "Japanese" : "English");
    }
    auto* gm = GameManager::Instance(w);
    // Without a game manager both windows stay as the scene set them up.
    if (!gm) return;
    // A player who has not agreed to the privacy policy is not offered the sign-in yet.
    if (!gm->IsFirstStart() && LoginWindow) LoginWindow->SetActive(false);
    // The policy is shown until the tutorial has been played.
    if (PrivacyPolicyGUI) PrivacyPolicyGUI->SetActive(!gm->IsTutorialPlayed());
}

void TitleManager::Update() {
    if (!mIsResultEnd) return;
    // Cleared before the manager is looked up, so one TitleEnd gives at most one scene change, and
    // a missing manager uses the request up as well.
    mIsResultEnd = false;  // once
    if (auto* gm = GameManager::Instance(world())) {
        gm->Save();
        gm->LoadNextSceneFromTitle(NextScene);
    }
}

void TitleManager::TitleEnd() {
    mIsResultEnd = true;
}

void TitleManager::TouchOK() {
    if (auto* social = SocialManager::Instance(world())) social->LogIn();
    if (LoginWindow) LoginWindow->SetActive(false);
}

void TitleManager::TouchCancel() {
    // Cancelling also ends a session that is already signed in, not just the offer.
    if (auto* social = SocialManager::Instance(world()); social && social->Authenticated()) social->LogOut();
    if (LoginWindow) LoginWindow->SetActive(false);
}

void TitleManager::CloseInterstitial(const std::string&) {
    world().log().Info("adViewController CloseInterstitial called");
    mIsAdMobEnd = true;
}

void TitleManager::Reflect(engine::TypeInfo<TitleManager>& t) {
    t.Field("TitleGUI_Jp", &TitleManager::TitleGUI_Jp);
    t.Field("TitleGUI_En", &TitleManager::TitleGUI_En);
    t.Field("LoginWindow", &TitleManager::LoginWindow);
    t.Field("PrivacyPolicyGUI", &TitleManager::PrivacyPolicyGUI);
    t.Method("TitleEnd", &TitleManager::TitleEnd);
    t.Method("TouchOK", &TitleManager::TouchOK);
    t.Method("TouchCancel", &TitleManager::TouchCancel);
    t.Method("CloseInterstitial", &TitleManager::CloseInterstitial);
}

}  // namespace game

using game::TitleManager;
ENGINE_REGISTER_COMPONENT(TitleManager);
