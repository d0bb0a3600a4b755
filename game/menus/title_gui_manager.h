#pragma once
// TitleGUIManager: the title panel. Its start button goes on to the stage select for a player
// who has played the tutorial; a new player first reads a few pages of explanation and is then
// taken into the tutorial stage. The button works once.
#include "engine/core/world.h"
#include "game/ui/auto_text_setter.h"

namespace game {

class TitleGUIManager final : public engine::Behaviour {
  public:
    static constexpr const char* TutorialScene = "Stage000";
    static constexpr const char* FallbackScene = "StageSelect";

    engine::Ref<engine::GameObject> tutorialWindow;
    engine::Ref<engine::GameObject> gameStartButton;
    engine::Ref<AutoTextSetter> tutorialText;  // the explanation's pages

    void TouchGameStart();
    void OpenTutorial();
    void TouchTutorialNext();
    void CloseTutorial();

    static void Reflect(engine::TypeInfo<TitleGUIManager>& t);
};

}  // namespace game
