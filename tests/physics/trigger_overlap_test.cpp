// Trigger pairs settle clear cases of a box and a box or cylinder in closed form and leave the rest
// to GJK (spheres against boxes have long been exact instead). The closed forms
// must give GJK's own answer wherever they answer, or a trigger would fire a step early or late:
// held here over many poses around a box's faces, edges and corners.
#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/trigger_overlap.h"

namespace {

using engine::physics::ConvexPartsOverlap;

// The test the trigger pairs always made: GJK's distance between the cores against the margins.
bool GjkOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    if (btGjkEpaSolver2::Distance(a, ta, b, tb, ta.getOrigin() - tb.getOrigin(), r))
        return r.distance <= a->getMargin() + b->getMargin();
    return true;
}

btQuaternion RandomRotation(std::mt19937& rng) {
    std::normal_distribution<float> n(0, 1);
    btQuaternion q(n(rng), n(rng), n(rng), n(rng));
    return q.normalize();
}

// A point near the box: anywhere around it, or pushed onto one, two or three of its faces (a
// face, an edge, a corner), give or take `reach` (the part's size).
btVector3 NearBox(const btVector3& half, float reach, std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(-1, 1);
    btVector3 p(unit(rng) * (half.x() + reach), unit(rng) * (half.y() + reach), unit(rng) * (half.z() + reach));
    const int snapped = int(rng() % 4);
    for (int axis = 0; axis < snapped; ++axis) p[axis] = (p[axis] < 0 ? -half[axis] : half[axis]) + unit(rng) * reach;
    return p;
}

TEST(TriggerOverlap, ClosedFormAnswersAreGjksOwnAroundEveryPartOfABox) {
    struct Part {
        std::string name;
        std::unique_ptr<btConvexShape> shape;
    };
    std::vector<Part> parts;
    parts.push_back({"pin-sized cylinder", std::make_unique<btCylinderShape>(btVector3(0.025f, 0.05f, 0.025f))});
    parts.push_back({"ball-sized cylinder", std::make_unique<btCylinderShape>(btVector3(0.3f, 0.6f, 0.3f))});
    parts.push_back({"cylinder along x", std::make_unique<btCylinderShapeX>(btVector3(0.2f, 0.06f, 0.06f))});
    parts.push_back({"cylinder along z", std::make_unique<btCylinderShapeZ>(btVector3(0.06f, 0.06f, 0.2f))});
    parts.push_back({"small box", std::make_unique<btBoxShape>(btVector3(0.013f, 0.026f, 0.013f))});
    parts.push_back({"large box", std::make_unique<btBoxShape>(btVector3(0.5f, 0.3f, 0.8f))});
    parts.push_back({"capsule (GJK only)", std::make_unique<btCapsuleShape>(0.05f, 0.2f)});
    const btVector3 volumes[] = {btVector3(0.8f, 0.3f, 1.2f), btVector3(2.0f, 0.06f, 2.0f)};

    std::mt19937 rng(7);
    for (const btVector3& half : volumes) {
        btBoxShape volume(half);
        for (const Part& part : parts) {
            int mismatches = 0, overlaps = 0, contradicted = 0;
            std::string first;
            btVector3 centre;
            btScalar radius = 0;
            part.shape->getBoundingSphere(centre, radius);
            for (int i = 0; i < 4000; ++i) {
                // Upright volumes (as the courses place them) and tilted ones.
                const btTransform tv(i % 2 ? RandomRotation(rng) : btQuaternion::getIdentity(), btVector3(1, 2, 3));
                const btTransform tp(RandomRotation(rng), tv(NearBox(half, radius, rng)));
                // Where GJK contradicts itself (its two orders disagree) one of them is wrong, and
                // the closed form may give the true answer instead of GJK's: about one pose in
                // several thousand here, far rarer in play. Elsewhere it must be GJK's.
                const bool expected = GjkOverlap(part.shape.get(), tp, &volume, tv);
                if (GjkOverlap(&volume, tv, part.shape.get(), tp) != expected) {
                    ++contradicted;
                    continue;
                }
                overlaps += expected;
                if (ConvexPartsOverlap(part.shape.get(), tp, &volume, tv) != expected ||
                    ConvexPartsOverlap(&volume, tv, part.shape.get(), tp) != expected) {
                    if (mismatches++ == 0)
                        first = "pose " + std::to_string(i) + ", GJK says " + (expected ? "overlap" : "apart");
                }
            }
            EXPECT_EQ(mismatches, 0) << part.name << " against a box of half size " << half.x() << ", "
                                     << half.y() << ", " << half.z() << ": first at " << first;
            EXPECT_LT(contradicted, 40) << part.name;
            // The poses straddle the boundary: both answers come up often.
            EXPECT_GT(overlaps, 400) << part.name;
            EXPECT_LT(overlaps, 3600) << part.name;
        }
    }
}

}  // namespace
