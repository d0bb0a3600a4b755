// Ease curves at their ends and at known points, as the classic formulas give them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/ease.h"

using engine::Ease;
using engine::EaseType;

namespace {

// One check: the curve, the fraction p of its run and the value Ease must return there. Expected
// values may leave the range 0 to 1, because some curves overshoot: EaseInBack at 0.5 is below
// zero and EaseOutBack at 0.5 is above one.
struct EaseCase {
    EaseType type;
    float p;
    float expected;
};

// EaseOutExpo is 1 - 2^(-10p), so at p = 1 it stops at 1 - 1/1024, about 0.99902, short of 1. Keep
// this above kCases: objects in one source file are initialised in order of definition, and the
// table copies this value.
const float kExpoEnd = 1.0f - std::pow(2.0f, -10.0f);

// In-out rows at 0.25 and 0.75 cover both halves of a curve: EaseInOutQuad gives 2 * 0.25^2 =
// 0.125, then the mirrored 1 - 0.125 = 0.875. The EaseOutBounce rows at 0.25, 0.5 and 0.8 fall on
// different arcs, and EaseInBounce mirrors them: 1 - 0.765625 = 0.234375.
const EaseCase kCases[] = {
    {EaseType::Linear, 0, 0},
    {EaseType::Linear, 0.5f, 0.5f},
    {EaseType::Linear, 1, 1},
    {EaseType::Spring, 0, 0},
    {EaseType::Spring, 0.5f, 1.0510158f},
    {EaseType::Spring, 1, 1},
    {EaseType::EaseInQuad, 0, 0},
    {EaseType::EaseInQuad, 0.5f, 0.25f},
    {EaseType::EaseInQuad, 1, 1},
    {EaseType::EaseOutQuad, 0, 0},
    {EaseType::EaseOutQuad, 0.5f, 0.75f},
    {EaseType::EaseOutQuad, 1, 1},
    {EaseType::EaseInOutQuad, 0, 0},
    {EaseType::EaseInOutQuad, 0.25f, 0.125f},
    {EaseType::EaseInOutQuad, 0.75f, 0.875f},
    {EaseType::EaseInOutQuad, 1, 1},
    {EaseType::EaseInCubic, 0.5f, 0.125f},
    {EaseType::EaseOutCubic, 0.5f, 0.875f},
    {EaseType::EaseInOutCubic, 0.25f, 0.0625f},
    {EaseType::EaseInOutCubic, 0.75f, 0.9375f},
    {EaseType::EaseInCubic, 1, 1},
    {EaseType::EaseOutCubic, 0, 0},
    {EaseType::EaseInQuart, 0.5f, 0.0625f},
    {EaseType::EaseOutQuart, 0.5f, 0.9375f},
    {EaseType::EaseInOutQuart, 0.25f, 0.03125f},
    {EaseType::EaseInOutQuart, 0.75f, 0.96875f},
    {EaseType::EaseOutQuart, 1, 1},
    {EaseType::EaseInQuint, 0.5f, 0.03125f},
    {EaseType::EaseOutQuint, 0.5f, 0.96875f},
    {EaseType::EaseInOutQuint, 0.25f, 0.015625f},
    {EaseType::EaseInOutQuint, 0.75f, 0.984375f},
    {EaseType::EaseInOutQuint, 1, 1},
    {EaseType::EaseInSine, 0, 0},
    {EaseType::EaseInSine, 0.5f, 0.29289322f},
    {EaseType::EaseInSine, 1, 1},
    {EaseType::EaseOutSine, 0.5f, 0.70710678f},
    {EaseType::EaseInOutSine, 0.5f, 0.5f},
    {EaseType::EaseInOutSine, 1, 1},
    {EaseType::EaseInExpo, 0, 1.0f / 1024},
    {EaseType::EaseInExpo, 0.5f, 0.03125f},
    {EaseType::EaseInExpo, 1, 1},
    {EaseType::EaseOutExpo, 0, 0},
    {EaseType::EaseOutExpo, 0.5f, 0.96875f},
    {EaseType::EaseOutExpo, 1, kExpoEnd},
    {EaseType::EaseInOutExpo, 0, 0.5f / 1024},
    {EaseType::EaseInOutExpo, 0.5f, 0.5f},
    {EaseType::EaseInOutExpo, 1, 1.0f - 0.5f / 1024},
    {EaseType::EaseInCirc, 0.5f, 0.13397460f},
    {EaseType::EaseOutCirc, 0.5f, 0.86602540f},
    {EaseType::EaseInOutCirc, 0.5f, 0.5f},
    {EaseType::EaseInCirc, 1, 1},
    {EaseType::EaseOutCirc, 0, 0},
    {EaseType::EaseOutBounce, 0, 0},
    {EaseType::EaseOutBounce, 0.25f, 0.47265625f},
    {EaseType::EaseOutBounce, 0.5f, 0.765625f},
    {EaseType::EaseOutBounce, 0.8f, 0.94f},
    {EaseType::EaseOutBounce, 1, 1},
    {EaseType::EaseInBounce, 0, 0},
    {EaseType::EaseInBounce, 0.5f, 0.234375f},
    {EaseType::EaseInBounce, 1, 1},
    {EaseType::EaseInOutBounce, 0.5f, 0.5f},
    {EaseType::EaseInOutBounce, 1, 1},
    {EaseType::EaseInBack, 0.5f, -0.0876975f},
    {EaseType::EaseOutBack, 0.5f, 1.0876975f},
    {EaseType::EaseInOutBack, 0.25f, -0.09968184f},
    {EaseType::EaseInOutBack, 0.5f, 0.5f},
    {EaseType::EaseInBack, 1, 1},
    {EaseType::EaseOutBack, 0, 0},
    {EaseType::EaseInElastic, 0, 0},
    {EaseType::EaseInElastic, 0.5f, -0.015625f},
    {EaseType::EaseInElastic, 1, 1},
    {EaseType::EaseOutElastic, 0, 0},
    {EaseType::EaseOutElastic, 0.5f, 1.015625f},
    {EaseType::EaseOutElastic, 1, 1},
    {EaseType::EaseInOutElastic, 0.25f, 0.01196944f},
    {EaseType::EaseInOutElastic, 1, 1},
    {EaseType::Punch, 0, 0},
    {EaseType::Punch, 0.5f, -0.02706329f},
    {EaseType::Punch, 1, 0},
};

TEST(Ease, TableOfKnownValues) {
    for (const auto& c : kCases) {
        // The tolerance is some sixteen float steps near 1, enough for rounding in pow and sin. A
        // failing row does not end the loop, so the message has to name the curve and p.
        EXPECT_NEAR(Ease(c.type, c.p), c.expected, 2e-6f) << engine::EaseTypeName(c.type) << " at " << c.p;
    }
}

TEST(Ease, EveryCurveStartsAndEndsWhereItsFormulaSays) {
    // Walks the enum by number, which needs the values to run from 0 without gaps and Count to
    // stay last. A new curve is therefore tested here even without a table row.
    for (int i = 0; i < int(EaseType::Count); ++i) {
        auto t = EaseType(i);
        float start = Ease(t, 0), end = Ease(t, 1);
        // The exponential ease-in is 2^(10(p - 1)), which is 1/1024 at p = 0 rather than 0; the
        // in-out form halves that.
        float wantStart = t == EaseType::EaseInExpo      ? 1.0f / 1024
                          : t == EaseType::EaseInOutExpo ? 0.5f / 1024
                                                         : 0.0f;
        // Punch swings out and returns, so it ends at 0. A new curve that does not end at 1 needs
        // its own case here.
        float wantEnd = t == EaseType::EaseOutExpo     ? kExpoEnd
                        : t == EaseType::EaseInOutExpo ? 1.0f - 0.5f / 1024
                        : t == EaseType::Punch         ? 0.0f
                                                       : 1.0f;
        EXPECT_NEAR(start, wantStart, 1e-6f) << engine::EaseTypeName(t);
        EXPECT_NEAR(end, wantEnd, 1e-6f) << engine::EaseTypeName(t);
    }
}

TEST(Ease, FromToFormAndNamesRoundTrip) {
    // A 1 -> 0 fade with the exponential ease-out is almost clear halfway through.
    EXPECT_NEAR(Ease(EaseType::EaseOutExpo, 1.0f, 0.0f, 0.5f), 0.03125f, 1e-6f);
    for (int i = 0; i < int(EaseType::Count); ++i) {
        // Getting the same number back also proves the names distinct: if two curves shared a
        // name, one of them would parse to the other's number.
        auto parsed = engine::ParseEaseType(engine::EaseTypeName(EaseType(i)));
        // ASSERT leaves the test here, because the next line dereferences the optional and must
        // not do so when it is empty.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(int(*parsed), i);
    }
    // An unknown name must give an empty result, not some default curve.
    EXPECT_FALSE(engine::ParseEaseType("easeOutWobble").has_value());
}

}  // namespace
