#pragma once
// TutorialMove: the walking lesson. The finger cursor slides sideways along its segments and the
// character walks with it; the window pages through its text, and the character goes back to the
// start when the window closes.
#include "engine/core/ref.h"
#include "game/tutorial/tutorial_step.h"

namespace game {

class TutorialMove final : public TutorialStep {
  public:
    void End() override;
    Player* TakenPlayer() const { return player.get(); }
    static void Reflect(engine::TypeInfo<TutorialMove>& t) { t.Inherit<TutorialStep>(); }

  protected:
    void SetUp() override;
    void Step(bool first) override;

  private:
    engine::Ref<Player> player;
};

}  // namespace game
