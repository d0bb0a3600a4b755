#pragma once
// Steps that change the running stage once, at set-up or at their end: the pin overview, the
// practice throw and its guide, and the closing window.
#include "engine/core/ref.h"
#include "game/tutorial/tutorial_step.h"

namespace game {

class GameStartGUI;

// Opens the HUD's pin overview.
class TutorialPinZoom2 final : public TutorialStep {
  public:
    static void Reflect(engine::TypeInfo<TutorialPinZoom2>& t) { t.Inherit<TutorialStep>(); }

  protected:
    void SetUp() override;
};

// Shows the overview from its next point; closes the overview at the end.
class TutorialPinZoom3 final : public TutorialStep {
  public:
    void End() override;
    static void Reflect(engine::TypeInfo<TutorialPinZoom3>& t) { t.Inherit<TutorialStep>(); }

  protected:
    void SetUp() override;
};

// The practice throw: the character back in its idle state, ready to throw.
class TutorialPractice final : public TutorialStep {
  public:
    engine::Ref<GameStartGUI> gameStart;
    static void Reflect(engine::TypeInfo<TutorialPractice>& t);

  protected:
    void SetUp() override;
};

// The window before the practice throw; its end starts the ready/go display, and play follows.
class TutorialPracticeGuide final : public TutorialStep {
  public:
    engine::Ref<GameStartGUI> gameStart;
    void End() override;
    static void Reflect(engine::TypeInfo<TutorialPracticeGuide>& t);
};

// The closing window: the completed banner; what it hides stays hidden as the scene ends.
class TutorialEnd final : public TutorialStep {
  public:
    void End() override {}
    static void Reflect(engine::TypeInfo<TutorialEnd>& t) { t.Inherit<TutorialStep>(); }

  protected:
    void SetUp() override;
};

}  // namespace game
