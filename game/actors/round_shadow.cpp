#include "game/actors/round_shadow.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_system.h"
#include "engine/render/mesh_filter.h"

namespace game {

void GroundShadow::Init(engine::Component& owner) {
    renderer = owner.gameObject().GetComponentInChildren<engine::MeshRenderer>();
    if (!renderer) owner.world().log().Error("no MeshRenderer in " + owner.gameObject().name);
    const int layer = owner.world().settings().NameToLayer("Ground");
    layerMask = layer >= 0 ? (1u << layer) : 0u;
}

void GroundShadow::Place(engine::Component& owner, const engine::Vector3* origin, float raycastOffsetHeight) {
    engine::RaycastHit hit;
    const bool found =
        origin && layerMask &&
        engine::Physics::Raycast(owner.world(), *origin + engine::Vector3(0, raycastOffsetHeight, 0),
                                 engine::vec::down, hit, INFINITY, layerMask,
                                 engine::QueryTriggerInteraction::Ignore);
    if (found) {
        owner.transform().SetPositionAndRotation(hit.point,
                                                 engine::quat::FromToRotation(engine::vec::up, hit.normal));
    }
    if (renderer) renderer->SetEnabled(found);
}

void RoundShadow::Reflect(engine::TypeInfo<RoundShadow>& t) {
    t.Field("raycastOffsetHeight", &RoundShadow::raycastOffsetHeight);
}

void RoundShadow::Start() {
    mShadow.Init(*this);
}

// After the physics and the ball's own Update, so the blob sits under this frame's ball.
void RoundShadow::LateUpdate() {
    engine::Vector3 origin;
    const bool has = bool(mParentBall);
    if (has) origin = mParentBall->transform().position();
    mShadow.Place(*this, has ? &origin : nullptr, raycastOffsetHeight);
}

bool RoundShadow::IsShown() const {
    return mShadow.renderer && mShadow.renderer->enabled();
}

ENGINE_REGISTER_COMPONENT(RoundShadow);

}  // namespace game
