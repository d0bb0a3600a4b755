#pragma once
// TitleManager: the title scene. It plays the title music, puts up the title panel in the
// player's language, asks a new player to agree to the privacy policy, offers the sign-in to the
// game service, and leaves for the stage select (through a short fade) when the title ends.
#include <memory>

#include "engine/core/world.h"
#include "game/core/singleton_behaviour.h"

namespace game {

class TitleManager final : public SingletonBehaviour<TitleManager> {
  public:
    static constexpr const char* NextScene = "StageSelect";

    std::shared_ptr<engine::Template> TitleGUI_Jp;
    std::shared_ptr<engine::Template> TitleGUI_En;
    engine::Ref<engine::GameObject> LoginWindow;
    engine::Ref<engine::GameObject> PrivacyPolicyGUI;
    bool mIsAdMobEnd = false;
    bool mIsResultEnd = false;
    float mAdMobInterstitialElapsedTime = 0;

    void Start() override;
    void Update() override;

    void TitleEnd();
    void TouchOK();
    void TouchCancel();
    void CloseInterstitial(const std::string& msg);

    // The panel made at the start (for tests and the bot).
    engine::GameObject* TitleGUI() const { return mTitleGUI.get(); }

    static void Reflect(engine::TypeInfo<TitleManager>& t);

  private:
    engine::Ref<engine::GameObject> mTitleGUI;
};

}  // namespace game
