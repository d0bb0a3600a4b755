// Rotations, Euler angles and the angle helpers, from tables of cases.
#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/core/random.h"

using namespace engine;

namespace {

// Checks the rotation helpers, the angle helpers and the random generator against small tables and
// seeded samples. Rotations are judged by where they send a vector or by the angle between two
// quaternions, because different Euler triples can stand for one rotation. ExpectVec compares
// component by component, with a tolerance the caller can widen.
void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Rotation, EulerOrderAndHandedness) {
    struct Case {
        Vector3 euler, in, out;
    };
    // The fourth case fixes the order: pitch by 90 takes up to forward, then yaw by 90 takes
    // forward to right. Yaw first would leave up alone and end at forward.
    for (Case c : {Case{{0, 90, 0}, vec::forward, vec::right},   // positive yaw turns right
                   Case{{90, 0, 0}, vec::forward, vec::down},    // positive pitch looks down
                   Case{{0, 0, 90}, vec::right, vec::up},        // positive roll
                   Case{{90, 90, 0}, vec::up, vec::right},       // z, then x, then y
                   Case{{0, 180, 0}, vec::right, vec::left}}) {
        ExpectVec(quat::Euler(c.euler) * c.in, c.out);
    }
}

TEST(Rotation, EulerReadsBackInRangeAndRoundTrips) {
    struct Case {
        Vector3 in, out;
    };
    // A pitch of 100 goes past the vertical, so it reads back as 80 with yaw and roll turned by
    // 180.
    for (Case c : {Case{{-10, 0, 0}, {350, 0, 0}}, Case{{100, 0, 0}, {80, 180, 180}}, Case{{0, -90, 0}, {0, 270, 0}},
                   Case{{30, 45, 60}, {30, 45, 60}}, Case{{0, 360, 0}, {0, 0, 0}}}) {
        Vector3 e = quat::ToEuler(quat::Euler(c.in));
        ExpectVec(e, c.out, 2e-3f);
    }
    Random r(7);
    for (int i = 0; i < 5000; ++i) {
        Vector3 e(r.Range(-89.9f, 89.9f), r.Range(0.0f, 359.9f), r.Range(0.0f, 359.9f));
        if (i % 4 == 0) e.x = (i % 8 == 0 ? 89.995f : -89.995f);  // near gimbal lock
        Quaternion q = quat::Euler(e);
        Vector3 back = quat::ToEuler(q);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(back[k], 0.0f);
            // The bound is strict because a tiny negative angle plus 360 can round to exactly 360
            // in float, as -0.00001 does.
            EXPECT_LT(back[k], 360.0f);
        }
        // Same rotation, whichever angles represent it.
        EXPECT_LT(quat::Angle(q, quat::Euler(back)), 0.02f) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(Rotation, LookFromToAndRotateTowards) {
    ExpectVec(quat::LookRotation(vec::right) * vec::forward, vec::right);
    ExpectVec(quat::LookRotation(vec::right) * vec::up, vec::up);
    ExpectVec(quat::LookRotation({0, 0, -1}) * vec::right, vec::left);
    ExpectVec(quat::FromToRotation(vec::forward, vec::up) * vec::forward, vec::up);
    // Opposite directions have a zero cross product and so no single axis to turn about; only
    // where forward ends up is checked.
    ExpectVec(quat::FromToRotation(vec::forward, vec::back) * vec::forward, vec::back);
    Quaternion half = quat::RotateTowards(quat::Identity(), quat::Euler(0, 90, 0), 45);
    EXPECT_NEAR(quat::Angle(half, quat::Euler(0, 45, 0)), 0.0f, 1e-2f);
    EXPECT_NEAR(quat::Angle(quat::RotateTowards(quat::Identity(), quat::Euler(0, 30, 0), 45), quat::Euler(0, 30, 0)),
                0.0f, 1e-2f);
}

TEST(Angles, HelpersFollowTheShorterArc) {
    struct Case {
        float a, b, delta;
    };
    // Results lie above -180 and up to 180: 10 to 350 is 340, less 360 gives -20, while 0 to -180
    // reads as 180.
    for (Case c : {Case{0, 90, 90}, Case{10, 350, -20}, Case{350, 10, 20}, Case{0, 180, 180}, Case{0, -180, 180},
                   Case{720, 5, 5}, Case{-90, 90, 180}}) {
        EXPECT_NEAR(mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4f) << c.a << " -> " << c.b;
    }
    // The result is not wrapped: 350 plus half of the 20-degree arc is 360, not 0.
    EXPECT_NEAR(mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    EXPECT_NEAR(mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    EXPECT_NEAR(mathf::MoveTowardsAngle(350, 10, 50), 10, 1e-4f);
    EXPECT_FLOAT_EQ(mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(mathf::Repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(mathf::PingPong(3, 2), 1);
    EXPECT_FLOAT_EQ(mathf::Clamp(5, 0, 1), 1);
    EXPECT_FLOAT_EQ(mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(Angle(vec::forward, vec::right), 90);
}

TEST(RandomGen, SameSeedSameStreamAndRangesHonourTheirEnds) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);
    bool sawMax = false;
    for (int i = 0; i < 20000; ++i) {
        // The integer range leaves out its upper end, so 2 is the largest value and has to turn
        // up; the float range may return its end.
        int v = a.Range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
        float f = a.Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
        sawMax |= v == 2;
    }
    EXPECT_TRUE(sawMax);
    EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
