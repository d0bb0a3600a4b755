/*
 * Computes eased fractions from a progress value and converts ease types to and from their names.
 * Ease is a stateless switch: short formulas sit in their case, while bounce, elastic and the
 * in-out powers go through the helpers above it. In-out curves double the progress and join two
 * half-height pieces at 0.5. The name functions rely on the name table having the same order as
 * the enum.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <iterator>

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * kPi;
constexpr float kBack = 1.70158f;

float OutBounce(float v) {
    if (v < 1.0f / 2.75f) return 7.5625f * v * v;
    if (v < 2.0f / 2.75f) {
        v -= 1.5f / 2.75f;
        return 7.5625f * v * v + 0.75f;
    }
    if (v < 2.5f / 2.75f) {
        v -= 2.25f / 2.75f;
        return 7.5625f * v * v + 0.9375f;
    }
    v -= 2.625f / 2.75f;
    return 7.5625f * v * v + 0.984375f;
}

// The out curve turned through half a circle: progress and result are both taken from 1, so 0 and
// 1 still map to themselves.
float InBounce(float v) {
    return 1.0f - OutBounce(1.0f - v);
}

// Elastic curves with amplitude 1 and period 0.3 (0.45 for in-out), as the classic formulas have them.
float InElastic(float v) {
    // Without this exit the formula would start at about -0.0005 rather than exactly 0.
    if (v == 0) return 0;
    if (v == 1) return 1;
    // Shifting by a quarter period puts the sine at -1 when v reaches 1, so the negated product
    // lands on 1.
    const float period = 0.3f, s = period / 4;
    v -= 1;
    return -(std::pow(2.0f, 10 * v) * std::sin((v - s) * kTwoPi / period));
}

float OutElastic(float v) {
    if (v == 0) return 0;
    // The decaying wave still has about 0.0005 left at the end, so the exact 1 is returned here.
    if (v == 1) return 1;
    const float period = 0.3f, s = period / 4;
    return std::pow(2.0f, -10 * v) * std::sin((v - s) * kTwoPi / period) + 1;
}

float InOutElastic(float v) {
    if (v == 0) return 0;
    v *= 2;
    // Progress is already doubled, so 2 is the end of the curve.
    if (v == 2) return 1;
    const float period = 0.3f * 1.5f, s = period / 4;
    if (v < 1) {
        v -= 1;
        return -0.5f * (std::pow(2.0f, 10 * v) * std::sin((v - s) * kTwoPi / period));
    }
    v -= 1;
    return std::pow(2.0f, -10 * v) * std::sin((v - s) * kTwoPi / period) * 0.5f + 1;
}

// Joins an ease-in and an ease-out of power n at the midpoint. For v = 0.75 and n = 2, v becomes
// 1.5, then -0.5, and the result is -0.5 * (0.25 - 2) = 0.875.
float InOutPow(float v, int n) {
    v *= 2;
    if (v < 1) return 0.5f * std::pow(v, float(n));
    v -= 2;
    // Odd powers come back from below, even ones from above.
    return n % 2 ? 0.5f * (std::pow(v, float(n)) + 2) : -0.5f * (std::pow(v, float(n)) - 2);
}

}  // namespace

float Ease(EaseType type, float v) {
    switch (type) {
        case EaseType::Linear:
            return v;
        case EaseType::Spring: {
            // Progress above 1 would make 1 - v negative, and pow of a negative base with exponent
            // 2.2 is NaN.
            v = std::clamp(v, 0.0f, 1.0f);
            return (std::sin(v * kPi * (0.2f + 2.5f * v * v * v)) * std::pow(1.0f - v, 2.2f) + v) *
                   (1.0f + 1.2f * (1.0f - v));
        }
        case EaseType::EaseInQuad:
            return v * v;
        case EaseType::EaseOutQuad:
            return -v * (v - 2);
        case EaseType::EaseInOutQuad:
            return InOutPow(v, 2);
        case EaseType::EaseInCubic:
            return v * v * v;
        case EaseType::EaseOutCubic: {
            v -= 1;
            return v * v * v + 1;
        }
        case EaseType::EaseInOutCubic:
            return InOutPow(v, 3);
        case EaseType::EaseInQuart:
            return v * v * v * v;
        case EaseType::EaseOutQuart: {
            v -= 1;
            return -(v * v * v * v - 1);
        }
        case EaseType::EaseInOutQuart:
            return InOutPow(v, 4);
        case EaseType::EaseInQuint:
            return v * v * v * v * v;
        case EaseType::EaseOutQuint: {
            v -= 1;
            return v * v * v * v * v + 1;
        }
        case EaseType::EaseInOutQuint:
            return InOutPow(v, 5);
        case EaseType::EaseInSine:
            return -std::cos(v * (kPi / 2)) + 1;
        case EaseType::EaseOutSine:
            return std::sin(v * (kPi / 2));
        case EaseType::EaseInOutSine:
            return -0.5f * (std::cos(kPi * v) - 1);
        case EaseType::EaseInExpo:
            return std::pow(2.0f, 10 * (v - 1));
        case EaseType::EaseOutExpo:
            return -std::pow(2.0f, -10 * v) + 1;
        case EaseType::EaseInOutExpo: {
            v *= 2;
            if (v < 1) return 0.5f * std::pow(2.0f, 10 * (v - 1));
            v -= 1;
            return 0.5f * (-std::pow(2.0f, -10 * v) + 2);
        }
        case EaseType::EaseInCirc:
            // The max keeps the root real when progress strays slightly past 1.
            return -(std::sqrt(std::max(0.0f, 1 - v * v)) - 1);
        case EaseType::EaseOutCirc: {
            v -= 1;
            return std::sqrt(std::max(0.0f, 1 - v * v));
        }
        case EaseType::EaseInOutCirc: {
            v *= 2;
            if (v < 1) return -0.5f * (std::sqrt(std::max(0.0f, 1 - v * v)) - 1);
            v -= 2;
            return 0.5f * (std::sqrt(std::max(0.0f, 1 - v * v)) + 1);
        }
        case EaseType::EaseInBounce:
            return InBounce(v);
        case EaseType::EaseOutBounce:
            return OutBounce(v);
        case EaseType::EaseInOutBounce:
            return v < 0.5f ? InBounce(v * 2) * 0.5f : OutBounce(v * 2 - 1) * 0.5f + 0.5f;
        case EaseType::EaseInBack:
            // Dips below 0 before rising: at v = 0.5 the result is about -0.088, so the tween
            // first backs away from its target.
            return v * v * ((kBack + 1) * v - kBack);
        case EaseType::EaseOutBack: {
            v -= 1;
            return v * v * ((kBack + 1) * v + kBack) + 1;
        }
        case EaseType::EaseInOutBack: {
            const float s = kBack * 1.525f;
            v *= 2;
            if (v < 1) return 0.5f * (v * v * ((s + 1) * v - s));
            v -= 2;
            return 0.5f * (v * v * ((s + 1) * v + s) + 2);
        }
        case EaseType::EaseInElastic:
            return InElastic(v);
        case EaseType::EaseOutElastic:
            return OutElastic(v);
        case EaseType::EaseInOutElastic:
            return InOutElastic(v);
        case EaseType::Punch: {
            // A kick towards the target that dies away: starts and ends at 0 (the start value).
            if (v <= 0 || v >= 1) return 0;
            // The first and strongest swing peaks near v = 0.075 at roughly 0.6 of the distance;
            // the power term then damps the later ones.
            return std::pow(2.0f, -10 * v) * std::sin(v * kTwoPi / 0.3f);
        }
        // Only a sentinel; it leaves the switch and gives progress back unchanged, as Linear does.
        case EaseType::Count:
            break;
    }
    return v;
}

const char* EaseTypeName(EaseType type) {
    int i = int(type);
    // Count and integers cast from data can lie outside the table.
    if (i < 0 || i >= int(std::size(EnumNames<EaseType>::names))) return "?";
    return EnumNames<EaseType>::names[i];
}

// The match is exact and case-sensitive, and the position in the table becomes the enum value. An
// unknown name gives nullopt, leaving the fallback to the caller.
std::optional<EaseType> ParseEaseType(std::string_view name) {
    int i = 0;
    for (const char* n : EnumNames<EaseType>::names) {
        if (name == n) return EaseType(i);
        ++i;
    }
    return std::nullopt;
}

}  // namespace engine
