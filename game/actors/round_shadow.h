#pragma once
// RoundShadow: the ball's blob shadow. Every frame a ray goes straight down from above the ball
// against the "Ground" layer; on a hit the blob lies on the surface, over a gap it is hidden.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/stage/stage_actor_ports.h"

namespace engine {
class MeshRenderer;
}

namespace game {

// What both shadows share: the renderer, the layer mask and the ray.
struct GroundShadow {
    engine::Ref<engine::MeshRenderer> renderer;
    uint32_t layerMask = 0;
    // Finds the renderer among the children and the "Ground" layer's mask; logs when there is none.
    void Init(engine::Component& owner);
    // Casts from origin + (0, offset, 0) down; lays the shadow on the hit or hides it. The ray is
    // cast again only when the caster, the shadow or the ground moved since the last one.
    void Place(engine::Component& owner, const engine::Vector3* origin, float raycastOffsetHeight);

  private:
    bool mCast = false;  // the fields below hold the last ray and what it found
    bool mFound = false;
    engine::Vector3 mFrom{0, 0, 0};
    uint64_t mGroundVersion = 0;
    uint64_t mOwnVersion = 0;
};

class RoundShadow final : public RoundShadowPort {
  public:
    float raycastOffsetHeight = 1;

    static void Reflect(engine::TypeInfo<RoundShadow>& t);
    void Start() override;
    void LateUpdate() override;

    void SetParentBall(BallPort* ball) override { mParentBall = ball; }
    BallPort* ParentBall() const { return mParentBall.get(); }
    bool IsShown() const;

  private:
    engine::Ref<BallPort> mParentBall;
    GroundShadow mShadow;
};

}  // namespace game
