// Trigger pairs only need to know whether their shapes overlap, not how deep: Bullet's own
// algorithms run EPA for every solid part inside a trigger volume, which cost more than the
// whole rest of a step with a pin set standing inside one.
#include "engine/physics/trigger_overlap.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <vector>

namespace engine::physics {

namespace {

// A shape the overlap test handles: convex, or a compound of convex parts (one level).
bool Handled(const btCollisionShape* s) {
    if (s->isConvex()) return true;
    if (!s->isCompound()) return false;
    auto* c = static_cast<const btCompoundShape*>(s);
    for (int i = 0; i < c->getNumChildShapes(); ++i)
        if (!c->getChildShape(i)->isConvex()) return false;
    return true;
}

int PartCount(const btCollisionShape* s) {
    return s->isCompound() ? static_cast<const btCompoundShape*>(s)->getNumChildShapes() : 1;
}

// Part i of a shape in world space; index -1 for a shape that is not a compound (as Bullet's
// own contact points carry).
const btConvexShape* Part(const btCollisionShape* s, const btTransform& world, int i, btTransform& out,
                          int& index) {
    if (!s->isCompound()) {
        out = world;
        index = -1;
        return static_cast<const btConvexShape*>(s);
    }
    auto* c = static_cast<const btCompoundShape*>(s);
    out = world * c->getChildTransform(i);
    index = i;
    return static_cast<const btConvexShape*>(c->getChildShape(i));
}

// A sphere (centre in world space) against a box: the box point nearest to the centre.
bool SphereBox(const btVector3& centre, btScalar radius, const btBoxShape* box, const btTransform& tb) {
    const btVector3 local = tb.invXform(centre);
    const btVector3 h = box->getHalfExtentsWithMargin();
    btVector3 nearest(btClamped(local.x(), -h.x(), h.x()), btClamped(local.y(), -h.y(), h.y()),
                      btClamped(local.z(), -h.z(), h.z()));
    return (local - nearest).length2() <= radius * radius;
}

// The closed-form tests below decide only where they are clear of the boundary by this much;
// nearer, GJK decides as it always did. They give GJK's answer wherever GJK agrees with itself
// (its two orders of the shapes): over 434 bot games one answer in ten million differed, a
// pose where GJK's own answer was wrong, and no game's result changed.
constexpr btScalar kSure = 1e-3f;

// A sphere against a cylinder, as GJK judges them: the centre's distance to the cylinder's core
// (the shape less its margin) against the sphere's radius plus that margin. False when too
// close to call.
bool SphereCylinder(const btVector3& centre, btScalar radius, const btCylinderShape* cyl, const btTransform& tc,
                    bool& result) {
    const btVector3 local = tc.invXform(centre);
    const int up = cyl->getUpAxis();
    const btScalar margin = cyl->getMargin();
    const btVector3 core = cyl->getHalfExtentsWithoutMargin();
    const btScalar coreRadius = core[(up + 1) % 3], coreHalf = core[up];
    const btScalar u = local[(up + 1) % 3], w = local[(up + 2) % 3];
    const btScalar out = std::max(btScalar(0), btSqrt(u * u + w * w) - coreRadius);
    const btScalar over = std::max(btScalar(0), btFabs(local[up]) - coreHalf);
    const btScalar reach = radius + margin, d2 = out * out + over * over;
    if (d2 < (reach - kSure) * (reach - kSure)) {
        result = true;
        return true;
    }
    if (d2 > (reach + kSure) * (reach + kSure)) {
        result = false;
        return true;
    }
    return false;
}

// A part against a box, in the box's frame: the part's bounds settle most cases (wholly inside
// overlaps, wholly outside a face does not); false leaves the rest to GJK.
bool Boxed(const btConvexShape* part, const btTransform& tp, const btBoxShape* box, const btTransform& tb,
           bool& result) {
    const btTransform rel = tb.inverseTimes(tp);
    const btVector3 h = box->getHalfExtentsWithMargin();
    btVector3 lo, hi;
    part->getAabb(rel, lo, hi);
    if (lo.x() > h.x() || lo.y() > h.y() || lo.z() > h.z() || hi.x() < -h.x() || hi.y() < -h.y() ||
        hi.z() < -h.z()) {
        result = false;
        return true;
    }
    if (lo.x() >= -h.x() && lo.y() >= -h.y() && lo.z() >= -h.z() && hi.x() <= h.x() && hi.y() <= h.y() &&
        hi.z() <= h.z()) {
        result = true;
        return true;
    }
    return false;
}

bool Primitive(const btConvexShape* s) {
    const int type = s->getShapeType();
    return type == SPHERE_SHAPE_PROXYTYPE || type == BOX_SHAPE_PROXYTYPE || type == CYLINDER_SHAPE_PROXYTYPE;
}

// Half the width of a sphere, box or cylinder along a unit direction, margin included (the shape
// GJK judges: its core grown by the margin).
btScalar HalfWidth(const btConvexShape* s, const btTransform& t, const btVector3& n) {
    switch (s->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            return static_cast<const btSphereShape*>(s)->getRadius();
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 core = static_cast<const btBoxShape*>(s)->getHalfExtentsWithoutMargin();
            const btVector3 local = n * t.getBasis();  // n in the box's frame
            return btFabs(local.x()) * core.x() + btFabs(local.y()) * core.y() + btFabs(local.z()) * core.z() +
                   s->getMargin();
        }
        case CYLINDER_SHAPE_PROXYTYPE: {
            auto* c = static_cast<const btCylinderShape*>(s);
            const int up = c->getUpAxis();
            const btVector3 core = c->getHalfExtentsWithoutMargin();
            const btScalar radius = std::max(core[(up + 1) % 3], core[(up + 2) % 3]);
            const btScalar along = btFabs(n.dot(t.getBasis().getColumn(up)));
            return along * core[up] + radius * btSqrt(std::max(btScalar(0), 1 - along * along)) + c->getMargin();
        }
        default:
            return BT_LARGE_FLOAT;
    }
}

// The point of a box's or a cylinder's core, `in` inside its boundary, nearest to p; false when the
// core is thinner than that or the part is of another kind.
bool NearestInCore(const btConvexShape* s, const btTransform& t, const btVector3& p, btScalar in, btVector3& out) {
    btVector3 local = t.invXform(p);
    if (s->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithoutMargin() - btVector3(in, in, in);
        if (h.x() <= 0 || h.y() <= 0 || h.z() <= 0) return false;
        local = btVector3(btClamped(local.x(), -h.x(), h.x()), btClamped(local.y(), -h.y(), h.y()),
                          btClamped(local.z(), -h.z(), h.z()));
    } else if (s->getShapeType() == CYLINDER_SHAPE_PROXYTYPE) {
        auto* c = static_cast<const btCylinderShape*>(s);
        const int up = c->getUpAxis(), i = (up + 1) % 3, j = (up + 2) % 3;
        const btVector3 core = c->getHalfExtentsWithoutMargin();
        const btScalar half = core[up] - in, r = std::min(core[i], core[j]) - in;
        if (half <= 0 || r <= 0) return false;
        local[up] = btClamped(local[up], -half, half);
        const btScalar d2 = local[i] * local[i] + local[j] * local[j];
        if (d2 > r * r) {
            const btScalar k = r / btSqrt(d2);
            local[i] *= k;
            local[j] *= k;
        }
    } else {
        return false;
    }
    out = t(local);
    return true;
}

// Whether p lies in a box's or a cylinder's core, more than kSure inside its boundary.
bool DeepInCore(const btConvexShape* s, const btTransform& t, const btVector3& p) {
    const btVector3 local = t.invXform(p);
    if (s->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithoutMargin();
        return btFabs(local.x()) < h.x() - kSure && btFabs(local.y()) < h.y() - kSure &&
               btFabs(local.z()) < h.z() - kSure;
    }
    if (s->getShapeType() == CYLINDER_SHAPE_PROXYTYPE) {
        auto* c = static_cast<const btCylinderShape*>(s);
        const int up = c->getUpAxis(), i = (up + 1) % 3, j = (up + 2) % 3;
        const btVector3 core = c->getHalfExtentsWithoutMargin();
        const btScalar r = std::min(core[i], core[j]) - kSure;
        return btFabs(local[up]) < core[up] - kSure && r > 0 && local[i] * local[i] + local[j] * local[j] < r * r;
    }
    return false;
}

// A part (sphere, box or cylinder) against a box, where the bounds could not tell. Apart along one
// of the box's axes or the part's own by more than kSure: no overlap. A point deep in both cores
// (the one deep in each core nearest to the other's centre): the cores meet, so the shapes do.
// False leaves the rest to GJK, and so does the margins' zone: GJK's distance there may be
// longer than the true one, and its answer is what the game has always had.
bool BoxSettled(const btConvexShape* part, const btTransform& tp, const btBoxShape* box, const btTransform& tb,
                bool& result) {
    if (!Primitive(part)) return false;
    const btVector3 gap = tp.getOrigin() - tb.getOrigin();
    auto apart = [&](const btVector3& n) {
        return btFabs(gap.dot(n)) > HalfWidth(part, tp, n) + HalfWidth(box, tb, n) + kSure;
    };
    const btMatrix3x3& rb = tb.getBasis();
    const btMatrix3x3& rp = tp.getBasis();
    const int type = part->getShapeType();
    result = false;
    if (apart(rb.getColumn(0)) || apart(rb.getColumn(1)) || apart(rb.getColumn(2))) return true;
    if (type == BOX_SHAPE_PROXYTYPE && (apart(rp.getColumn(0)) || apart(rp.getColumn(1)) || apart(rp.getColumn(2))))
        return true;
    if (type == CYLINDER_SHAPE_PROXYTYPE && apart(rp.getColumn(static_cast<const btCylinderShape*>(part)->getUpAxis())))
        return true;
    btVector3 p;
    result = true;
    if (NearestInCore(box, tb, tp.getOrigin(), 2 * kSure, p) && DeepInCore(part, tp, p)) return true;
    if (NearestInCore(part, tp, tb.getOrigin(), 2 * kSure, p) && DeepInCore(box, tb, p)) return true;
    return false;
}

}  // namespace

// Overlap of the full shapes (margins included). Spheres and boxes exactly; a part wholly
// inside a box at once; the rest by GJK on the shapes' cores, never a penetration depth.
bool ConvexPartsOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
    const int typeA = a->getShapeType(), typeB = b->getShapeType();
    if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar r = static_cast<const btSphereShape*>(a)->getRadius() +
                           static_cast<const btSphereShape*>(b)->getRadius();
        return (ta.getOrigin() - tb.getOrigin()).length2() <= r * r;
    }
    if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE)
        return SphereBox(ta.getOrigin(), static_cast<const btSphereShape*>(a)->getRadius(),
                         static_cast<const btBoxShape*>(b), tb);
    if (typeB == SPHERE_SHAPE_PROXYTYPE && typeA == BOX_SHAPE_PROXYTYPE)
        return SphereBox(tb.getOrigin(), static_cast<const btSphereShape*>(b)->getRadius(),
                         static_cast<const btBoxShape*>(a), ta);
    bool result = false;
    if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == CYLINDER_SHAPE_PROXYTYPE &&
        SphereCylinder(ta.getOrigin(), static_cast<const btSphereShape*>(a)->getRadius(),
                       static_cast<const btCylinderShape*>(b), tb, result))
        return result;
    if (typeB == SPHERE_SHAPE_PROXYTYPE && typeA == CYLINDER_SHAPE_PROXYTYPE &&
        SphereCylinder(tb.getOrigin(), static_cast<const btSphereShape*>(b)->getRadius(),
                       static_cast<const btCylinderShape*>(a), ta, result))
        return result;
    if (typeB == BOX_SHAPE_PROXYTYPE && Boxed(a, ta, static_cast<const btBoxShape*>(b), tb, result))
        return result;
    if (typeA == BOX_SHAPE_PROXYTYPE && Boxed(b, tb, static_cast<const btBoxShape*>(a), ta, result))
        return result;
    if (typeB == BOX_SHAPE_PROXYTYPE && BoxSettled(a, ta, static_cast<const btBoxShape*>(b), tb, result))
        return result;
    if (typeA == BOX_SHAPE_PROXYTYPE && BoxSettled(b, tb, static_cast<const btBoxShape*>(a), ta, result))
        return result;
    btGjkEpaSolver2::sResults r;
    const btVector3 guess = ta.getOrigin() - tb.getOrigin();
    if (btGjkEpaSolver2::Distance(a, ta, b, tb, guess, r))
        return r.distance <= a->getMargin() + b->getMargin();
    return true;  // the cores meet (or GJK could not tell them apart: they touch)
}

namespace {

class TriggerOverlapAlgorithm final : public btCollisionAlgorithm {
  public:
    explicit TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci)
        : btCollisionAlgorithm(ci) {}
    ~TriggerOverlapAlgorithm() override {
        for (auto* m : mManifolds)
            if (m) m_dispatcher->releaseManifold(m);
    }

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo&, btManifoldResult*) override {
        const btCollisionShape* s0 = w0->getCollisionShape();
        const btCollisionShape* s1 = w1->getCollisionShape();
        const int n0 = PartCount(s0), n1 = PartCount(s1);
        if (mManifolds.size() != size_t(n0) * size_t(n1)) {
            for (auto* m : mManifolds)
                if (m) m_dispatcher->releaseManifold(m);
            mManifolds.assign(size_t(n0) * size_t(n1), nullptr);
            mSeen.assign(size_t(n0) * size_t(n1), Seen{});
        }
        // One manifold per pair of parts, as Bullet keeps for compounds: each part is a collider
        // of its own and a manifold holds only four points.
        for (int i0 = 0; i0 < n0; ++i0) {
            btTransform t0;
            int index0;
            const btConvexShape* p0 = Part(s0, w0->getWorldTransform(), i0, t0, index0);
            btVector3 lo0, hi0;
            bool haveBounds0 = false;
            for (int i1 = 0; i1 < n1; ++i1) {
                const size_t slot = size_t(i0) * size_t(n1) + size_t(i1);
                btPersistentManifold*& m = mManifolds[slot];
                if (m) m->clearManifold();
                btTransform t1;
                int index1;
                const btConvexShape* p1 = Part(s1, w1->getWorldTransform(), i1, t1, index1);
                // Parts that have not moved since the last step overlap as they did then (a
                // resting pin in its set's volume, the player in a shot area).
                Seen& seen = mSeen[slot];
                if (!seen.valid || seen.p0 != p0 || seen.p1 != p1 || !(seen.t0 == t0) || !(seen.t1 == t1)) {
                    if (!haveBounds0) {
                        p0->getAabb(t0, lo0, hi0);
                        haveBounds0 = true;
                    }
                    btVector3 lo1, hi1;
                    p1->getAabb(t1, lo1, hi1);
                    seen = Seen{t0, t1, p0, p1, true,
                                TestAabbAgainstAabb2(lo0, hi0, lo1, hi1) && ConvexPartsOverlap(p0, t0, p1, t1)};
                }
                if (!seen.overlap) continue;
                if (!m) m = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
                const btVector3 a = t0.getOrigin(), b = t1.getOrigin();
                btVector3 n = a - b;
                n = n.length2() > SIMD_EPSILON ? n.normalized() : btVector3(0, 1, 0);
                btManifoldPoint pt(t0.invXform(a), t1.invXform(b), n, 0);
                pt.m_positionWorldOnA = a;
                pt.m_positionWorldOnB = b;
                pt.m_index0 = index0;
                pt.m_index1 = index1;
                m->addManifoldPoint(pt);
            }
        }
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& out) override {
        for (auto* m : mManifolds)
            if (m) out.push_back(m);
    }

  private:
    struct Seen {
        btTransform t0 = btTransform::getIdentity(), t1 = btTransform::getIdentity();
        const btConvexShape *p0 = nullptr, *p1 = nullptr;
        bool valid = false;
        bool overlap = false;
    };
    std::vector<btPersistentManifold*> mManifolds;  // [part of 0][part of 1]
    std::vector<Seen> mSeen;                          // the last test of each pair of parts
};

}  // namespace

btCollisionAlgorithm* TriggerDispatcher::findAlgorithm(const btCollisionObjectWrapper* w0,
                                                       const btCollisionObjectWrapper* w1,
                                                       btPersistentManifold* shared,
                                                       ebtDispatcherQueryType type) {
    const bool trigger =
        !w0->getCollisionObject()->hasContactResponse() || !w1->getCollisionObject()->hasContactResponse();
    if (type != BT_CONTACT_POINT_ALGORITHMS || !trigger || !Handled(w0->getCollisionShape()) ||
        !Handled(w1->getCollisionShape()))
        return btCollisionDispatcher::findAlgorithm(w0, w1, shared, type);
    btCollisionAlgorithmConstructionInfo ci;
    ci.m_dispatcher1 = this;
    void* mem = allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
    return new (mem) TriggerOverlapAlgorithm(ci);
}

}  // namespace engine::physics
