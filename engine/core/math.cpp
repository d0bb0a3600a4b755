/*
 * Scalar, vector and quaternion helpers for interpolation, stepping towards a target and building
 * or reading rotations. The functions hold no state; SmoothDamp alone carries something between
 * calls, through the velocity its caller keeps. The angle functions build on Repeat and
 * DeltaAngle, and the rotation builders normalise their input with SafeNormalize, falling back to
 * the identity when a direction is too short to use.
 */
#include "engine/core/math.h"

#include <limits>

namespace engine {

Color Color::Lerp(const Color& x, const Color& y, float t) {
    t = mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

namespace mathf {
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Also works on a falling range: a = 10, b = 0, v = 2.5 gives -7.5 / -10 = 0.75.
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
// floor rounds down, so negative input wraps upwards: Repeat(-30, 360) is -30 + 360 = 330.
float Repeat(float t, float length) {
    float r = t - std::floor(t / length) * length;
    return Clamp(r, 0.0f, length);
}
// A triangle wave of period 2 * length: with length 3, t = 4 gives 3 - |4 - 3| = 2, on the way
// back down.
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// From 10 to 350 the wrapped difference is 340, which becomes -20, the shorter way round.
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// The result is not wrapped: from 350 towards 10 with maxDelta 15 it is 365. Only on arrival is
// target itself returned.
float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return MoveTowards(current, current + d, maxDelta);
}
// The caller must keep velocity between calls and pass it back in, since it holds the spring's
// motion.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    // Critically damped spring approximation, as game engines have long used it.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) with a polynomial: at x = 1 it gives 1 / 2.715, about 0.368.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance the spring sees is what limits the speed, so a far target pulls no
    // harder than one maxChange away.
    change = Clamp(change, -maxChange, maxChange);
    float t = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = t + (change + temp) * e;
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}
bool Approximately(float a, float b) {
    // The tolerance is relative for large values (about 0.001 near 1000), with a fixed floor so
    // that values near zero can still match.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8);
}
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
}  // namespace mathf

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 d = target - current;
    float len = glm::length(d);
    // The zero test keeps the division below valid even when maxDistance is negative.
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * mathf::Clamp01(t); }
float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    float c = mathf::Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
    float sq = glm::dot(normal, normal);
    if (sq < 1e-15f) return v;
    // Dividing by the squared length means normal need not be a unit vector.
    return v - normal * (glm::dot(v, normal) / sq);
}
Vector3 SafeNormalize(const Vector3& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3(0.0f);
}

namespace quat {
Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = SafeNormalize(axis);
    if (n == Vector3(0.0f)) return Identity();
    return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quaternion Euler(float x, float y, float z) {
    return AngleAxis(y, vec::up) * AngleAxis(x, vec::right) * AngleAxis(z, vec::forward);
}
Quaternion Euler(const Vector3& d) { return Euler(d.x, d.y, d.z); }

// fmod keeps the sign, hence the added turn. A tiny negative angle plus 360 can round to exactly
// 360, which the last test turns into 0.
static double Wrap360(double a) {
    a = std::fmod(a, 360.0);
    if (a < 0) a += 360.0;
    if (a >= 360.0) a = 0.0;
    return a;
}

// A double just below 360 rounds up to 360.0f: wrap again after the conversion.
static float Wrap360f(double a) {
    float f = float(Wrap360(a));
    return f >= 360.0f ? 0.0f : f;
}

// Reads the angles from the matrix entries of qy * qx * qz. Pitch comes out within 90 degrees of
// level, so other angles may return for the same rotation: Euler(100, 0, 0) reads back as about
// (80, 180, 180).
Vector3 ToEuler(const Quaternion& qf) {
    double w = qf.w, x = qf.x, y = qf.y, z = qf.z;
    double n = std::sqrt(w * w + x * x + y * y + z * z);
    if (n > 0) { w /= n; x /= n; y /= n; z /= n; }
    double m12 = 2 * (y * z - w * x), m02 = 2 * (x * z + w * y), m22 = 1 - 2 * (x * x + y * y);
    double m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z);
    // This is |cos(pitch)|, as m10 and m11 are cos(pitch) times the sine and cosine of z.
    double cx = std::sqrt(m10 * m10 + m11 * m11);
    double ex = std::atan2(-m12, cx), ey, ez;
    // The input is float: a rotation composed under a parent leaves cos(pitch) a few float ulps
    // away from 0 at the lock. Below this bound y and z are one freedom, read as y with z = 0;
    // the error that folding costs is under 1e-3 degrees.
    constexpr double kLockCos = 64.0 * std::numeric_limits<float>::epsilon();
    if (cx > kLockCos) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        double m20 = 2 * (x * z - w * y), m00 = 1 - 2 * (y * y + z * z);
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    constexpr double k = 180.0 / 3.14159265358979323846;
    return Vector3(Wrap360f(ex * k), Wrap360f(ey * k), Wrap360f(ez * k));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = SafeNormalize(forward);
    if (f == Vector3(0.0f)) return Identity();
    Vector3 r = glm::cross(up, f);  // left-handed: right = up x forward
    if (glm::dot(r, r) < 1e-12f) {
        // forward parallel to up: pick any perpendicular right
        r = glm::cross(std::fabs(f.x) < 0.9f ? vec::right : vec::forward, f);
        // Looking straight up, the first cross gives +z and this one +x, so right stays +x and the
        // resulting up is -z.
        r = glm::cross(f, r);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = SafeNormalize(from), b = SafeNormalize(to);
    if (a == Vector3(0.0f) || b == Vector3(0.0f)) return Identity();
    float d = glm::dot(a, b);
    if (d > 1.0f - 1e-7f) return Identity();
    // For opposite directions both 1 + d and the cross product vanish, so the formula below has no
    // axis. Half a turn about any perpendicular works; up replaces right when a lies along x.
    if (d < -1.0f + 1e-7f) {
        Vector3 axis = glm::cross(vec::right, a);
        if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(vec::up, a);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    // Normalising (1 + d, a x b) yields the half angle without trigonometry: +x to +y gives (1, 0,
    // 0, 1), a quarter turn about z.
    return glm::normalize(Quaternion(1.0f + d, glm::cross(a, b)));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, mathf::Clamp01(t)));
}

// q and -q are the same rotation, hence the absolute value. The dot is the cosine of half the
// angle, and angles under about 0.16 degrees read as 0.
float Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::fabs(glm::dot(a, b));
    if (d > 1.0f - 1e-6f) return 0.0f;
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Avoids dividing by zero, and lands exactly on the target once Angle reads the gap as 0.
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}
}  // namespace quat

}  // namespace engine
