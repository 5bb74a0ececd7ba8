/*
 * Pins down Ease(time, duration, type) for the 22 EaseType curves. The tests go from the ends of
 * each curve to sample points between them, then to the inputs outside the normal range:
 * undeclared types and times before zero or past the duration. Time is scaled by the duration
 * first, so several durations are used to catch a curve that skips that step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "util/Easing.h"
#include "util/EnumExtensions.h"

using Korvex::EaseType;
using Korvex::Easing::Ease;

namespace {

TEST(EasingTest, EveryTypeStartsAtZeroAndEndsAtOne) {
    auto types = Korvex::Extensions::EnumToArray<EaseType>();
    ASSERT_TRUE(types.has_value());
    // Fails when a curve is added to or removed from the enum, a reminder to extend the sample
    // table below too. It also keeps the loop from passing on an empty list.
    ASSERT_EQ(types->size(), 22u);
    for (EaseType type : *types) {
        for (float duration : {1.0f, 0.35f, 4.0f}) {
            SCOPED_TRACE(testing::Message()
                         << "type " << static_cast<int>(type) << ", duration " << duration);
            EXPECT_NEAR(Ease(0.0f, duration, type), 0.0f, 1e-6f);
            EXPECT_NEAR(Ease(duration, duration, type), 1.0f, 1e-6f);
        }
    }
}

struct Sample {
    EaseType type;
    // A fraction of the duration, not a time; the test multiplies it by 2 before the call.
    float t;
    float expected;
};

// Values of the textbook curves, duration 2 so that the time is scaled.
TEST(EasingTest, CurvesMatchTheirFormulasInBetween) {
    // InOut curves change formula at the midpoint, so most have a sample on each side: InOutQuad
    // gives 2 * 0.25^2 = 0.125 in the first half and 1 - 2 * 0.25^2 = 0.875 at 0.75.
    const Sample samples[] = {
        {EaseType::Linear, 0.3f, 0.3f},           {EaseType::InSine, 0.5f, 0.2928932f},
        {EaseType::OutSine, 0.5f, 0.7071068f},    {EaseType::InOutSine, 0.25f, 0.1464466f},
        {EaseType::InQuad, 0.5f, 0.25f},          {EaseType::OutQuad, 0.5f, 0.75f},
        {EaseType::InOutQuad, 0.5f, 0.5f},        {EaseType::InOutQuad, 0.25f, 0.125f},
        {EaseType::InOutQuad, 0.75f, 0.875f},     {EaseType::InCubic, 0.5f, 0.125f},
        {EaseType::OutCubic, 0.5f, 0.875f},       {EaseType::InOutCubic, 0.25f, 0.0625f},
        {EaseType::InOutCubic, 0.75f, 0.9375f},   {EaseType::InQuart, 0.5f, 0.0625f},
        {EaseType::OutQuart, 0.5f, 0.9375f},      {EaseType::InOutQuart, 0.25f, 0.03125f},
        {EaseType::InOutQuart, 0.75f, 0.96875f},  {EaseType::InQuint, 0.5f, 0.03125f},
        {EaseType::OutQuint, 0.5f, 0.96875f},     {EaseType::InOutQuint, 0.25f, 0.015625f},
        {EaseType::InOutQuint, 0.75f, 0.984375f}, {EaseType::InExpo, 0.5f, 0.03125f},
        {EaseType::OutExpo, 0.5f, 0.96875f},      {EaseType::InOutExpo, 0.25f, 0.015625f},
        {EaseType::InOutExpo, 0.75f, 0.984375f},  {EaseType::InCirc, 0.5f, 0.1339746f},
        {EaseType::OutCirc, 0.5f, 0.8660254f},    {EaseType::InOutCirc, 0.25f, 0.0669873f},
        {EaseType::InOutCirc, 0.75f, 0.9330127f},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(s.type) << " at " << s.t);
        EXPECT_NEAR(Ease(s.t * 2.0f, 2.0f, s.type), s.expected, 1e-6f);
    }
}

TEST(EasingTest, ExponentialEndsArePinnedExactly) {
    for (float duration : {1.0f, 0.3f, 7.0f}) {
        // Compared exactly because the bare formula misses the ends: 2^(10 * (0 - 1)) is about
        // 0.001, not 0.
        EXPECT_EQ(Ease(0.0f, duration, EaseType::InExpo), 0.0f);
        EXPECT_EQ(Ease(duration, duration, EaseType::OutExpo), 1.0f);
        EXPECT_EQ(Ease(0.0f, duration, EaseType::InOutExpo), 0.0f);
        EXPECT_EQ(Ease(duration, duration, EaseType::InOutExpo), 1.0f);
    }
    // The pin is for zero alone, not a tolerance: the smallest step off the end follows the
    // formula (2^-10 at the start of InExpo).
    EXPECT_NEAR(Ease(1e-30f, 1.0f, EaseType::InExpo), 1.0f / 1024.0f, 1e-7f);
    // Floats just below 1 are about 6e-8 apart, so subtracting 1e-7 does not round back to 1 and
    // miss the case.
    EXPECT_NEAR(Ease(1.0f - 1e-7f, 1.0f, EaseType::OutExpo), 1.0f - 1.0f / 1024.0f, 1e-6f);
}

TEST(EasingTest, UndeclaredTypesEaseLinearly) {
    // Declared values run from 0 to 21, so 22 and -1 lie just outside on either side.
    EXPECT_FLOAT_EQ(Ease(0.3f, 1.0f, static_cast<EaseType>(22)), 0.3f);
    EXPECT_FLOAT_EQ(Ease(1.5f, 3.0f, static_cast<EaseType>(-1)), 0.5f);
}

TEST(EasingTest, TimeIsNotClamped) {
    EXPECT_FLOAT_EQ(Ease(2.0f, 1.0f, EaseType::InQuad), 4.0f);
    EXPECT_FLOAT_EQ(Ease(-1.0f, 1.0f, EaseType::Linear), -1.0f);
    // The circular curve takes the square root of 1 - t^2, here 1 - 4 = -3. Callers that may
    // overshoot the duration must limit the time themselves.
    EXPECT_TRUE(std::isnan(Ease(2.0f, 1.0f, EaseType::InCirc)));
}

}  // namespace
