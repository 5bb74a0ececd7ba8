/*
 * Checks EaseValue by the numbers it returns: exact ends, known points, symmetry within each
 * family, continuity, range, shape parameters and refused values. Some tests walk every number
 * below EASE_COUNT and so take in a new ease by themselves, while the symmetry tests know only the
 * rows of FAMILIES. The two optional arguments change meaning with the ease: overshoot for Back,
 * amplitude and period for Elastic, and the number of flashes for the Flash eases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::EaseValue;

namespace {

// The three members of a row must share one shape, since the tests work out one from another.
struct Family {
    const char* name;
    Ease in, out, inOut;
};

// Every In / Out / InOut family of the enumeration.
const Family FAMILIES[] = {
    {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

// Failures show an ease by its number in the enumeration.
std::string Name(Ease e) { return std::to_string(static_cast<int>(e)); }

TEST(TweenEaseTest, EveryEaseStartsOnZeroAndEndsOnOneExactly) {
    for (int i = 0; i < engine::EASE_COUNT; ++i) {
        Ease e = static_cast<Ease>(i);
        // Compared exactly, without a tolerance; times outside 0 to 1 give the value of the nearer
        // end.
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << Name(e);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << Name(e);  // flashes: one flash by default
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f) << Name(e);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f) << Name(e);
    }
    // The formulas alone would give 2^-10 and 1 - 2^-10 here.
    EXPECT_EQ(EaseValue(Ease::InExpo, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(Ease::OutExpo, 1.0f), 1.0f);
    // Only the end points are special. Just inside them the formula holds again: at 0.001 InExpo
    // is 2^-9.99, about 0.00098.
    EXPECT_GT(EaseValue(Ease::InExpo, 1e-3f), 0.0f);
    EXPECT_LT(EaseValue(Ease::OutExpo, 0.999f), 1.0f);
}

// Points where the formula can be worked out by hand. InOutQuad at 0.25 is half of in-quad at 0.5,
// so 0.125. InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2. InBack at 0.5 comes to about -0.088, as it
// is still below its start.
TEST(TweenEaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
        {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
        {Ease::InExpo, 0.5f, 1.0f / 32.0f},
        {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // first touch-down
        {Ease::InBack, 0.5f, 0.125f * (2.70158f - 1.70158f * 2.0f)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << Name(c.ease) << " at " << c.t;
    }
    // Every InOut curve passes its middle at 0.5.
    EXPECT_NEAR(EaseValue(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    // Elastic and Back are included: their InOut curves differ in swing from the In and Out ones
    // but still cross the middle.
    for (const Family& f : FAMILIES) EXPECT_NEAR(EaseValue(f.inOut, 0.5f), 0.5f, 1e-5f) << f.name;
}

// Out is In turned about the centre: for quad at 0.25, 1 - 0.75^2 = 0.4375. Each half of InOut is
// a whole curve at half size, so 0.75 gives 0.5 + 0.5 * out(0.5) = 0.875. At exactly 0.5 the
// second branch applies, and out(0) = 0 leaves 0.5.
TEST(TweenEaseTest, OutIsInMirroredAndInOutIsBothHalves) {
    for (const Family& f : FAMILIES) {
        for (int i = 0; i <= 100; ++i) {
            float t = static_cast<float>(i) / 100.0f;
            EXPECT_NEAR(EaseValue(f.out, t), 1.0f - EaseValue(f.in, 1.0f - t), 2e-5f) << f.name << " t=" << t;
            // InOutElastic uses a longer default period and InOutBack a larger overshoot, so that
            // each half swings as far as the whole In or Out curve does.
            if (f.in == Ease::InElastic || f.in == Ease::InBack) continue;
            if (t < 0.5f) {
                EXPECT_NEAR(EaseValue(f.inOut, t), 0.5f * EaseValue(f.in, 2.0f * t), 2e-5f)
                    << f.name << " t=" << t;
            } else {
                EXPECT_NEAR(EaseValue(f.inOut, t), 0.5f + 0.5f * EaseValue(f.out, 2.0f * t - 1.0f), 2e-5f)
                    << f.name << " t=" << t;
            }
        }
    }
}

// The limit has little room to be tightened: in its last step of 0.0005 InCirc, whose slope grows
// without bound there, moves by about 0.032.
TEST(TweenEaseTest, EveryCurveIsContinuous) {
    for (int i = 0; i < engine::EASE_COUNT; ++i) {
        Ease e = static_cast<Ease>(i);
        float previous = EaseValue(e, 0.0f);
        for (int k = 1; k <= 2000; ++k) {
            float v = EaseValue(e, static_cast<float>(k) / 2000.0f);
            // ASSERT ends the test at the first jump, so one broken ease does not report again at
            // later steps.
            ASSERT_LT(std::abs(v - previous), 0.05f) << Name(e) << " jumps at " << k / 2000.0f;
            previous = v;
        }
    }
}

TEST(TweenEaseTest, OvershootAndRangeOfTheShapedCurves) {
    // Lowest and highest value over 1001 samples. Both begin at 0, which loses nothing because
    // each ease starts there.
    auto range = [](Ease e) {
        float lo = 0.0f, hi = 0.0f;
        for (int k = 0; k <= 1000; ++k) {
            float v = EaseValue(e, static_cast<float>(k) / 1000.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return std::pair{lo, hi};
    };
    // OutBack overshoots by about 10 % with the default 1.70158; InBack dips below the start.
    EXPECT_NEAR(range(Ease::OutBack).second, 1.1f, 0.005f);
    // The mirror image of OutBack: a peak of 1.1 becomes a dip of -0.1.
    EXPECT_NEAR(range(Ease::InBack).first, -0.1f, 0.005f);
    EXPECT_GT(range(Ease::OutElastic).second, 1.2f);
    EXPECT_LT(range(Ease::InElastic).first, -0.2f);
    // These must stay within 0 and 1 with no tolerance, so not even rounding may carry them over.
    for (Ease e :
         {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, Ease::InQuad, Ease::OutCirc, Ease::InOutExpo}) {
        auto [lo, hi] = range(e);
        EXPECT_GE(lo, 0.0f) << Name(e);
        EXPECT_LE(hi, 1.0f) << Name(e);
    }
}

TEST(TweenEaseTest, ShapeParameters) {
    // Overshoot 0 turns Back into the plain cubic.
    EXPECT_NEAR(EaseValue(Ease::InBack, 0.5f, 0.0f, 0.0f), 0.125f, 1e-6f);
    // With u = t - 1 = -0.2 the curve is 1 + u^2 ((s + 1) u + s): overshoot 3 gives 1.088 and the
    // default about 1.046.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f, 3.0f, 0.0f), EaseValue(Ease::OutBack, 0.8f));
    // A larger amplitude swings further; a shorter period swings more often.
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f, 2.0f, 0.0f), EaseValue(Ease::OutElastic, 0.1f));
    // Counts how often the curve passes its end value. Taking away 1 makes that a change of sign;
    // a value exactly on the end counts as not above it.
    auto crossings = [](float period) {
        int count = 0;
        float previous = 0.0f;
        for (int k = 1; k <= 1000; ++k) {
            float v = EaseValue(Ease::OutElastic, k / 1000.0f, 1.0f, period) - 1.0f;
            if ((v > 0) != (previous > 0)) ++count;
            previous = v;
        }
        return count;
    };
    EXPECT_GT(crossings(0.1f), crossings(0.3f));
    // Zero period means the default.
    EXPECT_EQ(EaseValue(Ease::OutElastic, 0.3f, 1.0f, 0.0f), EaseValue(Ease::OutElastic, 0.3f));
}

// The time multiplied by the count gives the passes done. Odd passes run from 0 to 1 and even ones
// back, so an even count finishes on 0 and an odd one on 1.
TEST(TweenEaseTest, FlashesGoBackAndForthAndEndByParity) {
    // Two flashes: out to the end at the middle, back to the start at the end.
    EXPECT_FLOAT_EQ(EaseValue(Ease::Flash, 0.5f, 2.0f, 0.0f), 1.0f);
    // 0.25 * 2 = 0.5: halfway through the first pass out.
    EXPECT_FLOAT_EQ(EaseValue(Ease::Flash, 0.25f, 2.0f, 0.0f), 0.5f);
    EXPECT_EQ(EaseValue(Ease::Flash, 1.0f, 2.0f, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(Ease::OutFlash, 1.0f, 2.0f, 0.0f), 0.0f);
    // Three: up, down, up, ending on the end value.
    EXPECT_NEAR(EaseValue(Ease::Flash, 1.0f / 3.0f, 3.0f, 0.0f), 1.0f, 1e-5f);
    // Two of the three passes are done, so the value is back at the start.
    EXPECT_NEAR(EaseValue(Ease::Flash, 2.0f / 3.0f, 3.0f, 0.0f), 0.0f, 1e-5f);
    EXPECT_EQ(EaseValue(Ease::InOutFlash, 1.0f, 3.0f, 0.0f), 1.0f);
    // The flavours shape each pass: OutFlash leads, InFlash lags.
    float linear = EaseValue(Ease::Flash, 0.125f, 2.0f, 0.0f);
    // 0.125 * 2 puts the time a quarter into the first pass, where the linear value is 0.25.
    EXPECT_GT(EaseValue(Ease::OutFlash, 0.125f, 2.0f, 0.0f), linear);
    EXPECT_LT(EaseValue(Ease::InFlash, 0.125f, 2.0f, 0.0f), linear);
    // Halfway through a pass the InOut shape meets the linear one.
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutFlash, 0.25f, 2.0f, 0.0f), 0.5f);
    // The count is rounded and at least one.
    EXPECT_EQ(EaseValue(Ease::Flash, 0.5f, 0.0f, 0.0f), 0.5f);
}

// EASE_COUNT is the first number past the end and -1 the last one before the start. IsValidEase
// answers the same question without throwing.
TEST(TweenEaseTest, ValuesOutsideTheEnumerationAreRejected) {
    EXPECT_THROW(EaseValue(static_cast<Ease>(engine::EASE_COUNT), 0.5f), std::out_of_range);
    EXPECT_THROW(EaseValue(static_cast<Ease>(-1), 0.5f), std::out_of_range);
    EXPECT_FALSE(engine::IsValidEase(static_cast<Ease>(99)));
}

}  // namespace
