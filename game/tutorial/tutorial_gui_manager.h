#pragma once
// TutorialGUIManager: runs the tutorial over the practice stage "Stage000". It shows one window of
// AllWindows at a time, moves on when told to (a touch on the window, or the stage itself once the
// practice throw has cleared it), lets the player skip to the closing windows until window
// SkipVanishWindow, and at the end records the tutorial as played, gives the ball slots back their
// earlier lives, saves once and goes to stage select. While it runs the game manager's tutorial
// flag keeps the save files as they were.
#include <array>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/stage/stage_actor_ports.h"

namespace game {

class BallParam;

class TutorialGUIManager final : public TutorialPort {
  public:
    static constexpr int SkipVanishWindow = 17;  // from this window on there is no skipping
    static constexpr const char* SkipButtonPath = "GameGUI/SkipButton";
    static constexpr const char* NextSceneName = "StageSelect";

    // Designer fields.
    std::vector<engine::Ref<engine::GameObject>> AllWindows;
    std::vector<engine::Ref<BallParam>> ballParam;  // Normal, Power, Aim
    engine::Ref<engine::GameObject> nextIcon;

    // The sequencer of the loaded scene, when it has one (never logs a miss).
    static TutorialGUIManager* Instance(engine::World& w);

    void Awake() override;
    void Start() override;
    void Update() override;

    void TouchToNext() override;
    bool HoldsScreen() const override;
    void SkipTutorilStart();
    void CloseInterstitial(std::string msg);

    int WindowCount() const { return windowCount; }
    int WindowNum() const { return int(AllWindows.size()); }
    engine::GameObject* CurrentWindow() const;
    bool IsTutorialEnd() const { return mIsTutorialEnd; }
    bool IsFinished() const { return mFinished; }
    const std::array<int, 3>& RepairNum() const { return repairNum; }

    static void Reflect(engine::TypeInfo<TutorialGUIManager>& t);

  private:
    void RepairSlots();
    void CloseWindow(int index);
    void ShowWindow(int index);
    void Finish();
    engine::GameObject* SkipButton() const;

    int windowCount = 0;
    std::array<int, 3> repairNum{};
    bool mIsTutorialEnd = false;
    bool mFinished = false;   // the end ran (once)
    bool mRepaired = false;   // the slots were filled (their lives are given back at the end)
    engine::Ref<engine::GameObject> mSkipButton;
};

}  // namespace game
