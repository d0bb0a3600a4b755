#pragma once
// GameStartGUI: the ready/go start of a stage. "Ready" drops in (a fall animation), "go" pops and
// fades (a scale and an alpha animation); a mask over the screen swallows touches meanwhile, and
// the time limit does not run while this object is up. Its end shows the main panel and starts
// play. The animations call GoStart and GameMainStart when they end (scene settings).
#include "engine/core/ref.h"
#include "game/hud/hud_widget_ports.h"

namespace game {

class FallBouncingAnimation;
class ScaleBouncingAnimation;
class SpriteAlphaBouncingAnimation;

class GameStartGUI final : public GameStartGUIPort {
  public:
    // Designer fields.
    engine::Ref<engine::GameObject> IntroductionGUI_jp;
    engine::Ref<engine::GameObject> IntroductionGUI_en;
    engine::Ref<engine::GameObject> ruleWindow;
    engine::Ref<ScaleBouncingAnimation> goScale;
    engine::Ref<SpriteAlphaBouncingAnimation> goAlpha;
    engine::Ref<FallBouncingAnimation> readyMove;
    engine::Ref<engine::GameObject> touchMask;

    static void Reflect(engine::TypeInfo<GameStartGUI>& t);
    void Start() override;
    void Update() override;

    void ReadyStart() override;
    void GoStart();
    void GameMainStart();
    void ChangeText() {}

    bool IsRunning() const { return mRunning; }

  private:
    bool mRunning = false;
};

}  // namespace game
