/*
 * Stateless helpers for the game code: random draws seeded from the clock, rounding, circle tests,
 * curve sampling and the GUI scale. The random functions go through Reseed, which resets the
 * world's shared generator before a draw. The curve functions return points at evenly spaced
 * parameter values, and the Bezier ones take their weights from BinomialTable, built once on first
 * use.
 */
#include "game/ui/utility.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/gui/gui_camera.h"

namespace game {

namespace {

// The seed depends only on the local time of day in milliseconds, so a clock held still gives the
// same draw for the same range.
void Reseed(engine::World& world) {
    world.random().InitState(uint32_t(Utility::MillisecondsSinceMidnight(world.clock().NowMillis())));
}

// Sums the points with Bernstein weights. devideNum is the number of points returned, not of
// segments: start 0, one control 10 and end 0 with devideNum 3 give 0, 5, 0.
template <class V>
std::vector<V> Bezier(const V& start, const std::vector<V>& control, const V& end, int devideNum) {
    std::vector<V> pts;
    pts.push_back(start);
    pts.insert(pts.end(), control.begin(), control.end());
    pts.push_back(end);
    std::vector<V> out;
    // Outside the table's reach or with no step to take: the curve cannot be drawn.
    if (int(pts.size()) > Utility::MaxCurvePoints || devideNum < 2) return out;
    // A curve through n points has degree n - 1, and that is its row in the table; three points
    // use 1, 2, 1.
    const auto& row = Utility::BinomialTable()[pts.size() - 1];
    const int n = int(pts.size());
    for (int i = 0; i < devideNum; ++i) {
        float t = float(i) / float(devideNum - 1);
        V p(0.0f);
        // std::pow(0, 0) is 1, so the first sample is the start point and the last one the end
        // point.
        for (int k = 0; k < n; ++k)
            p += float(row[size_t(k)]) * std::pow(t, float(k)) * std::pow(1.0f - t, float(n - 1 - k)) *
                 pts[size_t(k)];
        out.push_back(p);
    }
    return out;
}

// Cubic Hermite curve from p0 to p1 with tangents m0 and m1. The weights are 1, 0, 0, 0 at t = 0
// and 0, 0, 1, 0 at t = 1, so both ends are met; halfway they are 0.5, 0.125, 0.5 and -0.125.
template <class V>
std::vector<V> Hermite(const V& p0, const V& m0, const V& p1, const V& m1, int devideNum) {
    std::vector<V> out;
    // A single sample would divide by zero in the step below.
    if (devideNum < 2) return out;
    for (int i = 0; i < devideNum; ++i) {
        float t = float(i) / float(devideNum - 1);
        float t2 = t * t, t3 = t2 * t;
        out.push_back((2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * p1 +
                      (t3 - t2) * m1);
    }
    return out;
}

}  // namespace

int Utility::MillisecondsSinceMidnight(int64_t epochMillis) {
    std::time_t secs = std::time_t(epochMillis / 1000);
    int ms = int(epochMillis % 1000);
    // Division truncates toward zero, so times before the epoch leave a negative remainder: -1
    // becomes second -1 plus 999 ms.
    if (ms < 0) {
        ms += 1000;
        --secs;
    }
    std::tm local{};
    localtime_r(&secs, &local);
    // 01:02:03.004 local time gives 3723004.
    return local.tm_hour * 3600000 + local.tm_min * 60000 + local.tm_sec * 1000 + ms;
}

float Utility::Random(engine::World& world, float min, float max) {
    Reseed(world);
    return world.random().Range(min, max);
}

int Utility::Random(engine::World& world, int min, int max) {
    Reseed(world);
    return world.random().Range(min, max);
}

// Returns up to num distinct values from 0 to max - 1; the third argument is ignored. A max of
// zero gives no value at all, while a negative one gives an empty list.
std::optional<std::vector<int>> Utility::MultipleRandom(engine::World& world, int num, int, int max) {
    if (max == 0) return std::nullopt;
    if (max < 0) return std::vector<int>{};
    std::vector<int> a(static_cast<size_t>(max));
    for (int i = 0; i < max; ++i) a[size_t(i)] = i;
    // Swaps from the back, with the partner index between 0 and i. This relies on the integer
    // Range leaving out its upper bound; otherwise the first swap could read past the end.
    for (int i = max - 1; i >= 1; --i) std::swap(a[size_t(i)], a[size_t(Random(world, 0, i + 1))]);
    // Asking for 10 values out of 4 returns 4, and a negative num returns none.
    a.resize(size_t(std::clamp(num, 0, max)));
    return a;
}

// Returns the whole range in ascending order with both ends included: 3 and 6 give 3, 4, 5, 6. A
// start above the end gives an empty list.
std::vector<int> Utility::GetRandomNumbers(int start_num, int end_num) {
    std::vector<int> out;
    // The 64-bit counter lets the loop end even when end_num is the largest int.
    for (int64_t i = start_num; i <= end_num; ++i) out.push_back(int(i));
    return out;
}

// radian is used as a length, the circle's radius. Comparing squares avoids a square root, and a
// point on the edge counts as a hit.
bool Utility::GetCircleToPointCollision(const engine::Vector2& c, const engine::Vector2& p, float radian) {
    float dx = p.x - c.x, dy = p.y - c.y;
    return dx * dx + dy * dy <= radian * radian;
}

// Tests on the ground plane of x and z; a difference in y has no effect.
bool Utility::GetCircleToPointCollision(const engine::Vector3& c, const engine::Vector3& p, float radian) {
    float dx = p.x - c.x, dz = p.z - c.z;
    return dx * dx + dz * dz <= radian * radian;
}

// Cuts toward zero at d decimals: 2.789 with d = 2 gives 2.78, and -2.789 gives -2.78. A negative
// d works on tens, so 1234 with d = -2 gives 1200.
float Utility::ToRoundDown(float v, int d) {
    double f = std::pow(10.0, d);
    return float(v > 0 ? std::floor(double(v) * f) / f : std::ceil(double(v) * f) / f);
}

engine::Vector3 Utility::ToRoundDown(const engine::Vector3& v, int d) {
    return {ToRoundDown(v.x, d), ToRoundDown(v.y, d), ToRoundDown(v.z, d)};
}

// Halves go away from zero: with d = 0, 2.5 gives 3 and -2.5 gives -3.
float Utility::ToHalfAdjust(float v, int d) {
    double f = std::pow(10.0, d);
    return float(v > 0 ? std::floor(double(v) * f + 0.5) / f : std::ceil(double(v) * f - 0.5) / f);
}

std::vector<engine::Vector2> Utility::calcBezierCurvePoints(const engine::Vector2& s,
                                                            const std::vector<engine::Vector2>& c,
                                                            const engine::Vector2& e, int n) {
    return Bezier(s, c, e, n);
}

std::vector<engine::Vector3> Utility::calcBezierCurvePoints(const engine::Vector3& s,
                                                            const std::vector<engine::Vector3>& c,
                                                            const engine::Vector3& e, int n) {
    return Bezier(s, c, e, n);
}

std::vector<engine::Vector2> Utility::calcHermiteCurvePoints(const engine::Vector2& p0,
                                                             const engine::Vector2& m0,
                                                             const engine::Vector2& p1,
                                                             const engine::Vector2& m1, int n) {
    return Hermite(p0, m0, p1, m1, n);
}

std::vector<engine::Vector3> Utility::calcHermiteCurvePoints(const engine::Vector3& p0,
                                                             const engine::Vector3& m0,
                                                             const engine::Vector3& p1,
                                                             const engine::Vector3& m1, int n) {
    return Hermite(p0, m0, p1, m1, n);
}

// Pascal's triangle: row k has k + 1 entries, starts as ones, and gets its inner entries from the
// row above, so rows must be filled in ascending order. Row 4 is 1, 4, 6, 4, 1.
const std::vector<std::vector<int>>& Utility::BinomialTable() {
    static const std::vector<std::vector<int>> table = [] {
        std::vector<std::vector<int>> t(MaxCurvePoints);
        for (int k = 0; k < MaxCurvePoints; ++k) {
            t[size_t(k)].assign(size_t(k + 1), 1);
            for (int j = 1; j < k; ++j)
                t[size_t(k)][size_t(j)] = t[size_t(k - 1)][size_t(j - 1)] + t[size_t(k - 1)][size_t(j)];
        }
        return t;
    }();
    return table;
}

engine::Vector2 Utility::GetResolutionScale(engine::World& world) {
    engine::GameObject* go = world.Find("GUICamera");
    auto* cam = go ? go->GetComponent<engine::GuiCamera>() : nullptr;
    // Without the camera object or its component the scale is neutral, so callers can multiply by
    // it without a check.
    if (!cam) return {1, 1};
    return cam->LayoutScale();
}

}  // namespace game
