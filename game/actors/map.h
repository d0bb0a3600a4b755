#pragma once
// Map: the course root. Tells the stage controller its number (the three digits after the first
// "Map" of its name: "Map005" is 5) and the Normal ball's automatic-curve timing.
#include <string_view>

#include "engine/core/game_object.h"
#include "game/stage/stage_actor_ports.h"

namespace game {

class Map final : public MapPort {
  public:
    float ballAutoCurveStartTime = 1.0f;      // seconds
    float ballAutoCurveAddRandomTime = 0.5f;  // seconds

    static void Reflect(engine::TypeInfo<Map>& t);
    void Awake() override;

    int MapNo() const override { return mMapNo; }
    float BallAutoCurveStartTime() const override { return ballAutoCurveStartTime; }
    float BallAutoCurveAddRandomTime() const override { return ballAutoCurveAddRandomTime; }
    // The number in an object name, or -1 when the three characters after "Map" are not digits.
    static int ParseMapNo(std::string_view name);

  private:
    int mMapNo = 0;
};

}  // namespace game
