#pragma once
// BotSight: what the bot sees of a course before it throws, as a player looking at the screen
// would: the pin sets that still have standing pins, in the order the course plays them, and the
// moving islands (pin decks, bridges) with how they have been seen to move, so a throw can be timed
// to meet them.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class World;
class Transform;
}  // namespace engine

namespace game {

class MoveSphere;

struct PinGroup {
    engine::Vector3 centre{0, 0, 0};  // of the standing pins
    engine::Vector3 front{0, 0, 0};   // the standing pin nearest the thrower
    int standing = 0;
    int spots = 0;                    // pins the set holds when full
    engine::Transform* set = nullptr;
    bool Full() const { return standing == spots; }
};

class BotSight {
  public:
    struct Mover {
        engine::Ref<MoveSphere> sphere;
        engine::Transform* island = nullptr;
        engine::Vector3 pos{0, 0, 0};  // the stop sphere's centre now
        engine::Vector3 vel{0, 0, 0};  // seen over the last frames
        engine::Vector3 lo{0, 0, 0}, hi{0, 0, 0};  // the box it has been seen in
        float radius = 0;
        float halfWidth = 0;  // of the island's solid box, across (0: unknown)
        float watched = 0;    // seconds it has been watched
        bool Moving() const { return glm::length(vel) > 0.05f; }
    };

    // Once a frame, whatever the bot is doing.
    void Watch(engine::World& world, float dt);

    // Sets with standing pins, in the pin manager's order, seen from `from`.
    std::vector<PinGroup> StandingSets(engine::World& world, const engine::Vector3& from,
                                       const engine::Vector3& dir) const;

    const std::vector<Mover>& Movers() const { return mMovers; }
    // The mover that carries `t` (null when none does).
    const Mover* Carrier(const engine::Transform* t) const;
    // Where the mover's centre will be in `seconds`, from what it has been seen doing; false
    // while it has not been watched long enough or would turn before then.
    bool Predict(const Mover& m, float seconds, engine::Vector3& at) const;

  private:
    std::vector<Mover> mMovers;
    bool mLooked = false;
};

}  // namespace game
