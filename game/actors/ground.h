#pragma once
// Ground: a surface volume (a trigger on the course). When the ball enters it, it plays the ball's
// effect for the kind of ground and, on water, the splash sound for the ball's weight. Rolling and
// bounce per surface come from the surfaces' physic materials; the volume adds the ground's own
// rolling drag, which the physics materials cannot give.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class Ground final : public engine::Behaviour {
  public:
    enum class Type {
        Green = 0,
        Fairway = 1,
        Rough = 2,
        Bunker = 3,
        Rock = 4,
        Wood = 5,
        Stone = 6,
        Water = 7,
        Hole = 8
    };
    // The ball's effect list order.
    enum class Effect { None = -1, Splash = 0, SandDust = 1, Bunker = 2, Reef = 3 };

    engine::Ref<engine::Transform> parent;  // the island piece (for designers; not read)
    Type type = Type::Green;
    // Extra slowing (per second) of a ball rolling through the volume; below 0: by the kind of
    // ground, so a green holds the ball and the lane lets it run.
    float rollingDrag = -1;

    float RollingDrag() const { return rollingDrag >= 0 ? rollingDrag : RollingDragOf(type); }
    static float RollingDragOf(Type type);

    static void Reflect(engine::TypeInfo<Ground>& t);
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static Effect EffectOf(Type type);
    // True while `ball` is inside a hole volume (a Ground of kind Hole or one tagged "Hole").
    static bool IsBallInHole(engine::World& world, const engine::GameObject& ball);

  private:
    bool IsHoleVolume() const;
    std::vector<engine::Ref<engine::GameObject>> mBallsInside;  // hole volumes only
};

}  // namespace game

ENGINE_ENUM_NAMES(game::Ground::Type, "Green", "Fairway", "Rough", "Bunker", "Rock", "Wood", "Stone", "Water",
                  "Hole");
