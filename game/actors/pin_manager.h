#pragma once
// PinManager: the scene's pin sets in look-down order, their counts, and the set-wide operations
// of the stage (reset, re-arrange, gold draw), the ball (is anything still moving) and the moving
// islands (carried or simulated pins).
#include <vector>

#include "engine/core/game_object.h"
#include "game/actors/actor_types.h"

namespace game {

class Pins;
class Pin;

class PinManager final : public PinManagerPort {
  public:
    void Awake() override;

    // True at the first pin not at rest (standing pins only, unless dedSerchFlg).
    bool SerchMovePins(bool dedSerchFlg);
    int AliveCount(int index);
    engine::GameObject* GetPins(int index);
    void ResetPins() override;
    void ArrangementPins() override;
    void ChangeGoldPins() override;
    int CountLyingPins() const override;
    int DownLyingPins() override;
    bool AnyPinTipping() const override;
    void SetKinematicAllPins(bool kinematic_flg);
    void SetKinematicPins(const std::vector<Pins*>& targetPins, bool kinematic_flg);

    int MaxPin() const override { return mMaxPin; }
    int MaxPins() const { return mMaxPins; }

    // The scene's manager (null when the scene has none).
    static PinManager* Find(engine::World& w);

    static void Reflect(engine::TypeInfo<PinManager>& t);

  private:
    // Each child of the set that is a spot with a pin, in child order.
    template <class F>
    static void ForEachPin(engine::GameObject& set, F&& f);

    std::vector<engine::Ref<engine::GameObject>> mPins;
    int mMaxPin = 0;
    int mMaxPins = 0;
    bool mReportedMoving = false;  // "Pin Not Sleep" said since the pins were last all still
};

}  // namespace game
