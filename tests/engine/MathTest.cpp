/*
 * Pins down the conventions of the math helpers and the random generator: which way positive
 * angles turn, what degenerate input gives, and which ends of a range can come up. Rotations are
 * mostly checked by turning a known axis and comparing the result within a small tolerance. The
 * random tests seed the shared generator first, so each run draws the same numbers.
 */
#include <gtest/gtest.h>

#include "engine/Math.h"
#include "engine/Random.h"

using namespace engine;

namespace {

void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, NormalizeOfATinyVectorIsZero) {
    // A length this small counts as zero, so the result is the zero vector and not a unit vector
    // made from rounding noise.
    EXPECT_EQ(Normalize(Vec3(1e-6f, 0, 0)), Vec3(0));
    ExpectVec(Normalize(Vec3(0, 0, 3)), {0, 0, 1});
}

TEST(MathTest, YawTurnsForwardTowardsRight) {
    ExpectVec(Euler(0, 90, 0) * VEC3_FORWARD, {1, 0, 0});
    ExpectVec(Euler(90, 0, 0) * VEC3_FORWARD, {0, -1, 0});  // pitch down
    ExpectVec(Euler(0, 0, 90) * VEC3_RIGHT, {0, 1, 0});
}

TEST(MathTest, EulerAnglesRoundTrip) {
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 45, 5), Vec3(0, 270, 0), Vec3(80, 100, 200)}) {
        Vec3 back = EulerAngles(Euler(e));
        // Compares the rotations, not the angles, since different angle triples can describe the
        // same rotation.
        Quat a = Euler(e), b = Euler(back);
        EXPECT_LT(Angle(a, b), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(MathTest, LookRotationFacesTheTarget) {
    ExpectVec(LookRotation({1, 0, 1}) * VEC3_FORWARD, Normalize(Vec3(1, 0, 1)));
    ExpectVec(LookRotation({0, 0, -1}) * VEC3_UP, {0, 1, 0});
    // A zero direction has nothing to face, so the result is no rotation.
    EXPECT_EQ(LookRotation(Vec3(0)), QUAT_IDENTITY);
    ExpectVec(LookRotation({0, 1, 0}) * VEC3_FORWARD, {0, 1, 0});  // up parallel to forward
}

TEST(MathTest, RotateAroundAPoint) {
    // The offset from the pivot is (1, 0, 0). A yaw of 90 turns it to (0, 0, -1), and adding the
    // pivot gives (1, 0, 0).
    ExpectVec(RotateAround({2, 0, 1}, {1, 0, 1}, Euler(0, 90, 0)), {1, 0, 0});
}

TEST(MathTest, DeltaAngleIsShortest) {
    // The plain difference is 10 - 350 = -340; going the short way across 360 makes it 20.
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
}

TEST(RandomTest, IntegerRangeExcludesUpperAndHandlesEmpty) {
    Random::InitState(7);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawLow |= v == 3;
    }
    EXPECT_TRUE(sawLow);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random::InitState(42);
    std::vector<float> a;
    for (int i = 0; i < 10; ++i) a.push_back(Random::Value());
    Random::InitState(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Value(), a[i]);
}

TEST(RandomTest, FloatsStayInClosedRange) {
    Random::InitState(1);
    for (int i = 0; i < 5000; ++i) {
        float v = Random::Range(-2.0f, 2.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 2.0f);
        ASSERT_LE(glm::length(Random::InsideUnitCircle()), 1.0f + 1e-6f);
    }
}

TEST(MathTest, ApproximatelyAllowsRoundingOnly) {
    struct Case {
        float a, b;
        bool equal;
    };
    // The tolerance grows with the values: a gap of 0.0005 passes at 1000, while 0.000002 already
    // fails at 1. Next to zero almost nothing is left, so 1e-7 fails.
    const Case cases[] = {
        {1.0f, 1.0f, true},           {1.0f, 1.0000005f, true},      {1.0f, 1.000002f, false},
        {1000.0f, 1000.0005f, true},  {1000.0f, 1000.002f, false},   {0.0f, 0.0f, true},
        {0.0f, 1e-44f, true},         {0.0f, 1e-7f, false},          {0.1f + 0.2f, 0.3f, true},
    };
    for (const Case& k : cases) EXPECT_EQ(Approximately(k.a, k.b), k.equal) << k.a << " ~ " << k.b;
}

}  // namespace
