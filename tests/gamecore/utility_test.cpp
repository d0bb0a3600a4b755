// The maths helpers: rounding, curves, circle tests, number lists and the clock-seeded random.
#include <set>

#include "engine/core/clock.h"
#include "game/ui/utility.h"
#include "gamecore_support.h"

using namespace game;
using engine::Vector2;
using engine::Vector3;

namespace {

TEST(UtilityRounding, TruncatesTowardZeroAndRoundsHalvesAwayFromZero) {
    // "down" is the truncated value and "half" the rounded one. -1.27 truncates to -1.2, where a
    // floor would give -1.3, and -1.25 rounds away from zero to -1.3. Negative digits work left of
    // the point: 1234 with -2 gives 1200.
    struct Case {
        float v;
        int digits;
        float down, half;
    } cases[] = {{-1.27f, 1, -1.2f, -1.3f}, {-1.25f, 1, -1.2f, -1.3f},     {1.25f, 1, 1.2f, 1.3f},
                 {1.27f, 1, 1.2f, 1.3f},    {3.14159f, 3, 3.141f, 3.142f}, {0.0f, 2, 0.0f, 0.0f},
                 {-0.004f, 2, 0.0f, 0.0f},  {127.5f, 0, 127.0f, 128.0f},   {1234.0f, -2, 1200.0f, 1200.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(Utility::ToRoundDown(c.v, c.digits), c.down, 1e-5) << c.v << " to " << c.digits;
        EXPECT_NEAR(Utility::ToHalfAdjust(c.v, c.digits), c.half, 1e-5) << c.v << " to " << c.digits;
    }
    // The vector form treats each component on its own, with the same truncation.
    Vector3 r = Utility::ToRoundDown(Vector3(1.29f, -2.71f, 0.05f), 1);
    EXPECT_NEAR(r.x, 1.2f, 1e-6);
    EXPECT_NEAR(r.y, -2.7f, 1e-6);
    EXPECT_NEAR(r.z, 0.0f, 1e-6);
}

TEST(UtilityCurves, BezierWithoutControlPointsIsTheStraightLine) {
    // Three points stand at t = 0, 0.5 and 1, so the middle one is the plain average of the ends.
    auto pts = Utility::calcBezierCurvePoints(Vector3(0, 0, 0), {}, Vector3(4, 2, -6), 3);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[0], Vector3(0, 0, 0));
    EXPECT_EQ(pts[1], Vector3(2, 1, -3));
    EXPECT_EQ(pts[2], Vector3(4, 2, -6));
}

TEST(UtilityCurves, BezierWeighsControlPointsByTheBinomialRow) {
    // Quadratic: the middle point is 1/4 start + 1/2 control + 1/4 end.
    auto q = Utility::calcBezierCurvePoints(Vector2(0, 0), {Vector2(2, 4)}, Vector2(4, 0), 5);
    ASSERT_EQ(q.size(), 5u);
    // With five points, index 2 is t = 0.5: x is 0.25 x 0 + 0.5 x 2 + 0.25 x 4 = 2, and y is 0.5 x
    // 4 = 2.
    EXPECT_NEAR(q[2].x, 2.0f, 1e-5);
    EXPECT_NEAR(q[2].y, 2.0f, 1e-5);
    EXPECT_EQ(q.front(), Vector2(0, 0));
    EXPECT_NEAR(q.back().x, 4.0f, 1e-5);
    // Eleven inner points use the last row; the curve still starts and ends on its ends.
    std::vector<Vector2> ten(10, Vector2(1, 1));
    // Ten control points and the two ends need twelve weights, which is row 11. Eleven control
    // points would need row 12, which the table lacks, hence the empty result further down.
    auto big = Utility::calcBezierCurvePoints(Vector2(0, 0), ten, Vector2(2, 2), 2);
    ASSERT_EQ(big.size(), 2u);
    EXPECT_NEAR(big[1].x, 2.0f, 1e-5);
    EXPECT_EQ(Utility::BinomialTable()[11],
              (std::vector<int>{1, 11, 55, 165, 330, 462, 462, 330, 165, 55, 11, 1}));
    // Beyond the table or with no step, no curve.
    EXPECT_TRUE(
        Utility::calcBezierCurvePoints(Vector2(0, 0), std::vector<Vector2>(11), Vector2(1, 1), 4).empty());
    // A single point leaves no step from start to end, so the result is empty instead of a
    // division by zero.
    EXPECT_TRUE(Utility::calcBezierCurvePoints(Vector2(0, 0), {}, Vector2(1, 1), 1).empty());
}

TEST(UtilityCurves, HermiteMeetsItsEndsAndItsTangents) {
    Vector3 p0(0, 0, 0), m0(3, 0, 0), p1(1, 1, 0), m1(0, 3, 0);
    auto pts = Utility::calcHermiteCurvePoints(p0, m0, p1, m1, 101);
    ASSERT_EQ(pts.size(), 101u);
    EXPECT_EQ(pts.front(), p0);
    EXPECT_NEAR(pts.back().x, 1.0f, 1e-5);
    EXPECT_NEAR(pts.back().y, 1.0f, 1e-5);
    // The first step points along the start tangent.
    Vector3 d = (pts[1] - pts[0]) * 100.0f;
    EXPECT_NEAR(d.x, 3.0f, 0.1f);
    EXPECT_NEAR(d.y, 0.0f, 0.1f);
    // Zero tangents: the middle is the midpoint.
    auto flat =
        Utility::calcHermiteCurvePoints(Vector2(0, 0), Vector2(0, 0), Vector2(2, 4), Vector2(0, 0), 3);
    // Without tangents only the ends count, each with weight 0.5 at t = 0.5, which gives (1, 2).
    EXPECT_NEAR(flat[1].x, 1.0f, 1e-6);
    EXPECT_NEAR(flat[1].y, 2.0f, 1e-6);
}

TEST(UtilityCircles, TheGroundFormIgnoresHeight) {
    EXPECT_TRUE(Utility::GetCircleToPointCollision(Vector3(1, 0, 1), Vector3(1, 500, 1), 0.1f));
    // Only x and z are measured: 3 and 4 give exactly 5, and the rim counts as inside. With 4.01
    // the distance is about 5.008, just outside.
    EXPECT_TRUE(Utility::GetCircleToPointCollision(Vector3(0, 0, 0), Vector3(3, -9, 4), 5.0f));  // on the rim
    EXPECT_FALSE(Utility::GetCircleToPointCollision(Vector3(0, 0, 0), Vector3(3, 0, 4.01f), 5.0f));
    EXPECT_TRUE(Utility::GetCircleToPointCollision(Vector2(0, 0), Vector2(3, 4), 5.0f));
    EXPECT_FALSE(Utility::GetCircleToPointCollision(Vector2(0, 0), Vector2(0, 5.1f), 5.0f)) << "2D uses y";
}

TEST(UtilityNumbers, ListsAndShuffles) {
    // Both ends belong to the list, so equal ends give one number, and a reversed range gives
    // none.
    EXPECT_EQ(Utility::GetRandomNumbers(3, 5), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(Utility::GetRandomNumbers(-1, -1), (std::vector<int>{-1}));
    EXPECT_TRUE(Utility::GetRandomNumbers(5, 3).empty());

    gctest::Scratch s;
    auto w = gctest::MakeWorld(s);
    // A maximum of 0 leaves nothing to pick from, which is reported as no value and not as an
    // empty list.
    EXPECT_FALSE(Utility::MultipleRandom(*w, 3, 5, 0).has_value());
    auto picks = Utility::MultipleRandom(*w, 4, 100, 10);  // min is not used
    ASSERT_TRUE(picks.has_value());
    ASSERT_EQ(picks->size(), 4u);
    // A set drops duplicates, so an equal size proves that the picks differ.
    std::set<int> distinct(picks->begin(), picks->end());
    EXPECT_EQ(distinct.size(), 4u);
    for (int v : *picks) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 10);
    }
    // Asking for 50 out of 6 values returns each of the six once, so the count is cut to what
    // exists.
    auto all = Utility::MultipleRandom(*w, 50, 0, 6);
    ASSERT_EQ(all->size(), 6u);
    EXPECT_EQ(std::set<int>(all->begin(), all->end()).size(), 6u);
}

TEST(UtilityRandom, ReseedsFromTheMillisecondOfTheDay) {
    gctest::Scratch s;
    auto w = gctest::MakeWorld(s);
    // The world takes ownership of the clock; the raw pointer is kept to move the time and is
    // valid as long as the world holds it.
    auto* clock = new engine::FixedClock(1767225600000 + 12345);
    w->SetClock(std::unique_ptr<engine::Clock>(clock));
    const int ms = Utility::MillisecondsSinceMidnight(clock->NowMillis());
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, 86400000);
    // The base is a whole number of seconds, so only the 12345 ms added to it decide the last
    // three digits.
    EXPECT_EQ(ms % 1000, 345);

    float a = Utility::Random(*w, 0.0f, 10.0f);
    float b = Utility::Random(*w, 0.0f, 10.0f);
    EXPECT_EQ(a, b) << "the same millisecond, the same seed";
    // A generator seeded by hand with the same millisecond must give the same first value, which
    // shows that every call seeds afresh and does not continue a sequence.
    engine::Random ref{uint32_t(ms)};
    EXPECT_EQ(a, ref.Range(0.0f, 10.0f));
    int i = Utility::Random(*w, 3, 9);
    engine::Random ref2{uint32_t(ms)};
    EXPECT_EQ(i, ref2.Range(3, 9));

    // Advance counts in seconds, so 0.001 moves the clock by one millisecond and the seed by one.
    clock->Advance(0.001);
    engine::Random ref3{uint32_t(ms + 1)};
    EXPECT_EQ(Utility::Random(*w, 0.0f, 10.0f), ref3.Range(0.0f, 10.0f));
    EXPECT_EQ(Utility::MillisecondsSinceMidnight(0) % 1000, 0);
    // The % operator in C++ keeps the sign, so a bare remainder of -1 would be negative and make a
    // wrong seed.
    EXPECT_EQ(Utility::MillisecondsSinceMidnight(-1) % 1000, 999) << "before the epoch still counts forward";
}

}  // namespace
