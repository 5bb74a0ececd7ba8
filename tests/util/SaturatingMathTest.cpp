/*
 * Checks integer arithmetic that stops at the limits of the type where it would otherwise
 * overflow, and the conversion of floating-point values to int under the same rule.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "util/SaturatingMath.h"

namespace {

constexpr int MAX = std::numeric_limits<int>::max();
constexpr int MIN = std::numeric_limits<int>::min();

TEST(SaturatingMathTest, SumsAndDifferencesStopAtTheEndsOfTheType) {
    struct Case {
        int a, b, sum, difference;
    };
    // The last two cases sit on either side of the limit: 0 - MIN is one more than MAX and is held
    // there, while -1 - MIN is exactly MAX and needs no holding.
    for (const Case& c : {Case{2, 3, 5, -1}, Case{MAX, 1, MAX, MAX - 1}, Case{MAX, MAX, MAX, 0},
                          Case{MIN, -1, MIN, MIN + 1}, Case{MIN, 1, MIN + 1, MIN}, Case{MAX, MIN, -1, MAX},
                          Case{MIN, MAX, -1, MIN}, Case{0, MIN, MIN, MAX}, Case{-1, MIN, MIN, MAX}}) {
        EXPECT_EQ(Korvex::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(Korvex::SaturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
    EXPECT_EQ(Korvex::SaturatingAdd<std::int64_t>(INT64_MAX, 1), INT64_MAX);
}

TEST(SaturatingMathTest, FloatingPointResultsAreHeldWithinInt) {
    EXPECT_EQ(Korvex::SaturatingToInt(1e30), MAX);
    EXPECT_EQ(Korvex::SaturatingToInt(-1e30), MIN);
    EXPECT_EQ(Korvex::SaturatingToInt(HUGE_VAL), MAX);
    // NaN has no nearer end to stop at, so it becomes 0.
    EXPECT_EQ(Korvex::SaturatingToInt(std::nan("")), 0);
    EXPECT_EQ(Korvex::SaturatingToInt(2147483647.0), MAX);
    // The fraction is cut towards zero; rounding down would give -8.
    EXPECT_EQ(Korvex::SaturatingToInt(-7.9), -7);
}

}  // namespace
