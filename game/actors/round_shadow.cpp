/*
 * Keeps a flat shadow on the ground below a moving object. The owner calls Init once, then Place
 * every frame with the current origin; Place casts a ray, poses the owner's transform on the hit
 * and remembers the result until one of its inputs changes.
 */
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
    // With no "Ground" layer the mask stays 0, and Place then hides the shadow without casting.
    layerMask = layer >= 0 ? (1u << layer) : 0u;
}

void GroundShadow::Place(engine::Component& owner, const engine::Vector3* origin, float raycastOffsetHeight) {
    if (!origin || !layerMask) {
        // Forgetting the last ray makes the next valid origin cast afresh, even from the same
        // point.
        mCast = false;
        if (renderer) renderer->SetEnabled(false);
        return;
    }
    const engine::Vector3 from = *origin + engine::Vector3(0, raycastOffsetHeight, 0);
    const uint64_t ground = engine::Physics::LayersVersion(owner.world(), layerMask);
    if (!mCast || from != mFrom || ground != mGroundVersion || owner.transform().Version() != mOwnVersion) {
        engine::RaycastHit hit;
        mFound = engine::Physics::Raycast(owner.world(), from, engine::vec::down, hit, INFINITY, layerMask,
                                          engine::QueryTriggerInteraction::Ignore);
        if (mFound)
            owner.transform().SetPositionAndRotation(hit.point,
                                                     engine::quat::FromToRotation(engine::vec::up, hit.normal));
        mCast = true;
        mFrom = from;
        mGroundVersion = ground;
        // Read after the shadow has been placed, because placing it changes its own transform; a
        // version taken earlier would differ next frame and force another cast.
        mOwnVersion = owner.transform().Version();
    }
    // A miss is remembered too: over a gap the blob keeps its last pose and stays hidden.
    if (renderer) renderer->SetEnabled(mFound);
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
