#pragma once
// TriggerDispatcher: Bullet's dispatcher, except that a pair with a trigger in it gets a plain
// overlap test per pair of convex parts instead of full contact generation. Its manifolds hold
// one point at distance 0 per overlapping pair of parts (indices as Bullet's own: the compound
// child, or -1), so the pair bookkeeping reads them like any other. Pairs with a concave shape
// keep Bullet's algorithms. Part of the physics world's sources only.
#include <btBulletDynamicsCommon.h>

namespace engine::physics {

// Whether two convex parts overlap, margins included, as GJK on their cores judges it; the cases
// whose answer is clear are settled in closed form first (the tests hold them to GJK's answer).
bool ConvexPartsOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb);

class TriggerDispatcher final : public btCollisionDispatcher {
  public:
    using btCollisionDispatcher::btCollisionDispatcher;
    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* body0,
                                        const btCollisionObjectWrapper* body1, btPersistentManifold* shared,
                                        ebtDispatcherQueryType type) override;
};

}  // namespace engine::physics
