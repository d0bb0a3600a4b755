// A surface volume for the actor tests: the course scenery's Ground component is not in this
// tree, and the ball only asks whether a volume carries a component of that name.
#include "engine/core/game_object.h"

namespace actortest {

class Ground final : public engine::Behaviour {
  public:
    int groundType = 0;
    static void Reflect(engine::TypeInfo<Ground>& t) { t.Field("groundType", &Ground::groundType); }
};

}  // namespace actortest

using actortest::Ground;
ENGINE_REGISTER_COMPONENT(Ground);
