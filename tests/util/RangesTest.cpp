/*
 * Tests the value ranges and the disc used for interpolation and random picks. Interpolation
 * clamps its factor, so results stay between the two ends even for wild input. The random tests
 * seed the engine's generator first, which makes their 2000 draws repeatable, and check both that
 * no draw leaves the shape and that the draws reach close to its edge.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/Random.h"
#include "util/Circle.h"
#include "util/FloatMinMax.h"
#include "util/Vector3MinMax.h"

using Korvex::Circle;
using Korvex::FloatMinMax;
using Korvex::Vector3MinMax;

namespace {

TEST(FloatMinMaxTest, LerpClampsItsFactor) {
    FloatMinMax range(1, 10);
    EXPECT_FLOAT_EQ(range.Lerp(2.0f), 10.0f);
    EXPECT_FLOAT_EQ(range.Lerp(-1.0f), 1.0f);
    EXPECT_FLOAT_EQ(range.Lerp(0.5f), 5.5f);
}

TEST(FloatMinMaxTest, StaticLerpMapsOneRangeOntoAnother) {
    FloatMinMax reward(20, 30), throws(1, 10);
    // 5.5 lies (5.5 - 1) / 9 = 0.5 of the way through throws, which gives 20 + 0.5 * 10 = 25.
    EXPECT_FLOAT_EQ(FloatMinMax::Lerp(reward, throws, 5.5f), 25.0f);
    EXPECT_FLOAT_EQ(FloatMinMax::Lerp(reward, throws, 0.0f), 20.0f);
    EXPECT_FLOAT_EQ(FloatMinMax::Lerp(reward, throws, 100.0f), 30.0f);
    // A falling target range maps the other way round.
    EXPECT_FLOAT_EQ(FloatMinMax::Lerp(FloatMinMax(30, 20), throws, 10.0f), 20.0f);
}

// A dependency with no width, or a value that is not a number, has nothing to map: the result
// is the target's min, never a NaN (the reward of a coin level is cut to an integer from it).
TEST(FloatMinMaxTest, StaticLerpOverNothingGivesTheTargetsMin) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        FloatMinMax dependency;
        float value;
    };
    // Plain division would fail in different ways here: (5, 5) at 5 is 0 / 0, a NaN, while at 10
    // it is 5 / 0, an infinity that clamping would turn into the max. The range from -inf to inf
    // gives inf / inf, again a NaN.
    for (const Case& c : {Case{{5, 5}, 0}, Case{{5, 5}, 5}, Case{{5, 5}, 10}, Case{{0, 0}, 0}, Case{{1, inf}, 3},
                          Case{{-inf, inf}, 0}, Case{{1, 10}, nan}}) {
        SCOPED_TRACE(testing::Message() << "(" << c.dependency.min << ", " << c.dependency.max << ") at " << c.value);
        EXPECT_EQ(FloatMinMax::Lerp(FloatMinMax(20, 30), c.dependency, c.value), 20.0f);
    }
    EXPECT_EQ(FloatMinMax(1, 10).Lerp(nan), 1.0f);
    EXPECT_TRUE(FloatMinMax(5, 5).IsEmpty());
    EXPECT_FALSE(FloatMinMax(10, 1).IsEmpty());  // a falling range maps the other way round
}

TEST(FloatMinMaxTest, RandomStaysWithinBothEnds) {
    engine::Random::InitState(7);
    FloatMinMax range(-2, 3);
    // Each starts beyond the opposite end of the range, so the first draw replaces both.
    float low = 10, high = -10;
    for (int i = 0; i < 2000; ++i) {
        float v = range.Random();
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // Staying inside is not enough: a generator stuck near the middle would pass the loop but fail
    // here.
    EXPECT_LT(low, -1.9f);
    EXPECT_GT(high, 2.9f);
    EXPECT_EQ(FloatMinMax(4, 4).Random(), 4.0f);
}

TEST(Vector3MinMaxTest, LerpIsComponentWiseAndClamped) {
    Vector3MinMax range({0, 0, 0}, {2, 4, -8});
    EXPECT_EQ(range.Lerp(0.5f), engine::Vec3(1, 2, -4));
    EXPECT_EQ(range.Lerp(3.0f), engine::Vec3(2, 4, -8));
    EXPECT_EQ(range.Lerp(-3.0f), engine::Vec3(0, 0, 0));
}

TEST(Vector3MinMaxTest, StaticLerpInterpolatesBothEnds) {
    Vector3MinMax bottom({-1, 0, 0}, {1, 0, 0});
    Vector3MinMax top({-3, 0, 10}, {3, 0, 10});
    // Min is blended with min and max with max: x becomes (-1 - 3) / 2 = -2 and (1 + 3) / 2 = 2,
    // and z is 5 in both.
    Vector3MinMax half = Vector3MinMax::Lerp(bottom, top, 0.5f);
    EXPECT_EQ(half.min, engine::Vec3(-2, 0, 5));
    EXPECT_EQ(half.max, engine::Vec3(2, 0, 5));
    EXPECT_EQ(Vector3MinMax::Lerp(bottom, top, 2.0f), top);
}

TEST(CircleTest, PointsFallInsideTheDiscAroundItsCentre) {
    engine::Random::InitState(11);
    Circle circle({5, -3}, 2);
    float farthest = 0;
    for (int i = 0; i < 2000; ++i) {
        engine::Vec2 p = circle.GetPointInside();
        float r = glm::length(p - circle.center);
        // The small allowance covers rounding when the centre is added and subtracted again.
        ASSERT_LE(r, 2.0f + 1e-5f);
        farthest = std::max(farthest, r);
    }
    EXPECT_GT(farthest, 1.9f);
}

}  // namespace
