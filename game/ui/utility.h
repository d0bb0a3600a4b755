#pragma once
// Utility: stateless helpers offered to the whole game: wall-clock-seeded random numbers, a
// shuffle, circle hit tests, decimal rounding, and point lists along Bezier and cubic Hermite
// curves, and the GUI camera's resolution scale.
#include <optional>
#include <vector>

#include "engine/core/world.h"

namespace game {

class Utility {
  public:
    // Every draw first reseeds the world's generator with the milliseconds since local midnight
    // of the wall clock, so two draws in one millisecond give the same value. Headless runs pin
    // the clock (--seed), so they repeat.
    static float Random(engine::World& world, float min, float max);  // both ends included
    static int Random(engine::World& world, int min, int max);        // max excluded
    static int MillisecondsSinceMidnight(int64_t epochMillis);        // local time

    // The first num of 0 .. max-1 shuffled (Fisher-Yates, last index down to 1); none when max is
    // 0. min is not used. num is limited to max.
    static std::optional<std::vector<int>> MultipleRandom(engine::World& world, int num, int min, int max);
    // start_num .. end_num, both included, ascending; empty when start_num > end_num.
    static std::vector<int> GetRandomNumbers(int start_num, int end_num);

    // Squared distance at most radian^2; the 3D form uses x and z only (the ground plane).
    static bool GetCircleToPointCollision(const engine::Vector2& centerPos, const engine::Vector2& pointPos,
                                          float radian);
    static bool GetCircleToPointCollision(const engine::Vector3& centerPos, const engine::Vector3& pointPos,
                                          float radian);

    // Truncation toward zero at iDigits decimal places.
    static float ToRoundDown(float dValue, int iDigits);
    static engine::Vector3 ToRoundDown(const engine::Vector3& dValue, int iDigits);
    // Halves rounded away from zero.
    static float ToHalfAdjust(float dValue, int iDigits);

    // devideNum points (at least 2) from pointStart to pointEnd; at most 10 control points.
    static std::vector<engine::Vector2> calcBezierCurvePoints(
        const engine::Vector2& pointStart, const std::vector<engine::Vector2>& pointControl,
        const engine::Vector2& pointEnd, int devideNum);
    static std::vector<engine::Vector3> calcBezierCurvePoints(
        const engine::Vector3& pointStart, const std::vector<engine::Vector3>& pointControl,
        const engine::Vector3& pointEnd, int devideNum);
    // Cubic Hermite: the normals are the tangents at the two ends.
    static std::vector<engine::Vector2> calcHermiteCurvePoints(const engine::Vector2& pointStart,
                                                               const engine::Vector2& normalStart,
                                                               const engine::Vector2& pointEnd,
                                                               const engine::Vector2& normalEnd,
                                                               int devideNum);
    static std::vector<engine::Vector3> calcHermiteCurvePoints(const engine::Vector3& pointStart,
                                                               const engine::Vector3& normalStart,
                                                               const engine::Vector3& pointEnd,
                                                               const engine::Vector3& normalEnd,
                                                               int devideNum);

    // The scene's GUI camera ("GUICamera"): visible size in GUI units over its native resolution,
    // per axis; with a PixelPerfect camera that is target pixels / native. (1, 1) without one.
    static engine::Vector2 GetResolutionScale(engine::World& world);

    // Row k holds C(k, 0) .. C(k, k), k = 0 .. 11.
    static const std::vector<std::vector<int>>& BinomialTable();
    static constexpr int MaxCurvePoints = 12;
};

}  // namespace game
