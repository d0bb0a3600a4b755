// Euler angles read back in [0, 360) at the edge of float precision, at the root and under a
// rotated parent, and the standard triple (z = 0) at gimbal lock wherever the rotation came from.
#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "test_support.h"

using namespace engine;

namespace {

const Vector3 kParents[] = {{0, 0, 0}, {30, 45, 60}, {10, 200, -35}, {0, 0, 90}};

struct Rig {
    coretest::TempAssets assets;
    std::unique_ptr<World> w = coretest::MakeWorld(assets);
    Transform& parent = w->CreateGameObject("Parent").transform();
    Transform& child = w->CreateGameObject("Child", &parent).transform();

    Vector3 ReadBack(const Vector3& parentEuler, const Vector3& worldEuler) {
        parent.SetRotation(quat::Euler(parentEuler));
        child.SetRotation(quat::Euler(worldEuler));
        return child.eulerAngles();
    }
};

void ExpectInRange(const Vector3& e, const std::string& what) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(e[i], 0.0f) << what << " axis " << i;
        EXPECT_LT(e[i], 360.0f) << what << " axis " << i;
    }
}

std::string Name(const Vector3& parent, const Vector3& e) {
    return "parent (" + std::to_string(parent.x) + ", " + std::to_string(parent.y) + ", " +
           std::to_string(parent.z) + ") world (" + std::to_string(e.x) + ", " + std::to_string(e.y) + ", " +
           std::to_string(e.z) + ")";
}

TEST(EulerReadBack, NeverReads360NearTheWrap) {
    Rig rig;
    const float edges[] = {-1e-5f, -1e-4f, -1e-3f, 0.0f, 1e-6f, 359.99999f, 359.9999f, 360.0f, 720.0f - 1e-5f};
    for (const Vector3& p : kParents)
        for (int axis = 0; axis < 3; ++axis)
            for (float v : edges) {
                Vector3 e(0.0f);
                e[axis] = v;
                const Vector3 got = rig.ReadBack(p, e);
                ExpectInRange(got, Name(p, e));
                EXPECT_LT(quat::Angle(quat::Euler(got), quat::Euler(e)), 0.01f) << Name(p, e);
            }
    // Rotations that once read back with a component of exactly 360 under a parent.
    for (Vector3 e : {Vector3(0, 0, 90), Vector3(0, 180, 0), Vector3(0, -90, 0), Vector3(0, 0, -45), Vector3(0, 360, 0)})
        ExpectInRange(rig.ReadBack({0, 0, 90}, e), Name({0, 0, 90}, e));
}

TEST(EulerReadBack, GimbalLockGivesTheStandardTripleUnderAParent) {
    Rig rig;
    struct Case {
        Vector3 in, want;
    };
    const Case cases[] = {{{90, 0, 0}, {90, 0, 0}},
                          {{270, 0, 0}, {270, 0, 0}},
                          {{90, 30, 0}, {90, 30, 0}},
                          {{-90, 200, 0}, {270, 200, 0}},
                          {{90, 40, 25}, {90, 15, 0}}};  // at the lock y and z add up (x = 90: y - z)
    for (const Vector3& p : kParents)
        for (const Case& c : cases) {
            const Vector3 got = rig.ReadBack(p, c.in);
            EXPECT_EQ(got.z, 0.0f) << Name(p, c.in);
            EXPECT_NEAR(mathf::DeltaAngle(got.x, c.want.x), 0.0f, 1e-3f) << Name(p, c.in);
            EXPECT_NEAR(mathf::DeltaAngle(got.y, c.want.y), 0.0f, 1e-2f) << Name(p, c.in);
            EXPECT_LT(quat::Angle(quat::Euler(got), quat::Euler(c.in)), 0.01f) << Name(p, c.in);
        }
}

TEST(EulerReadBack, NearTheLockKeepsAllThreeAngles) {
    Rig rig;
    for (const Vector3& p : kParents)
        for (Vector3 e : {Vector3(89.9f, 20, 30), Vector3(-89.9f, 300, 10), Vector3(89.5f, 5, 350)}) {
            const Vector3 got = rig.ReadBack(p, e);
            const Vector3 want(e.x < 0 ? e.x + 360.0f : e.x, e.y, e.z);
            // A float quaternion carries y and z this close to the lock only to a few 1e-3 degrees,
            // at the root as well; the pitch stays exact.
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(mathf::DeltaAngle(got[i], want[i]), 0.0f, i == 0 ? 1e-3f : 1e-2f) << Name(p, e) << " axis " << i;
        }
}

}  // namespace
