/*
 * Drives punch, shake and path tweens with hand-made frames and checks the recorded motion as well
 * as where it ends. PunchOf and ShakeOf bind a tween to a caller's Vec3, Record steps the frame
 * clock and copies that variable after each step, and the tests then measure reach, direction and
 * final value. Steps such as 1/64 s add up to the duration without rounding, so the last recorded
 * frame is also the one that completes the tween. The curve sampling functions are tested by
 * themselves, with no tween running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TweenFixture.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

using namespace engine;

namespace {

class TweenEffectsTest : public tweentest::TweenFixture {
protected:
    // Runs `steps` frames of `dt`, recording the value after each.
    template <class T>
    std::vector<T> Record(const T& value, int steps, float dt) {
        // `value` is a reference to the variable the tween writes, so each push_back copies its
        // state after that frame. Passing a temporary would record the same value every time.
        std::vector<T> seen;
        for (int i = 0; i < steps; ++i) {
            Frame(dt);
            seen.push_back(value);
        }
        return seen;
    }
    Tween PunchOf(Vec3& v, Vec3 punch, float duration, int vibrato, float elasticity) {
        // The getter and setter hold `v` by reference, so it must outlive the tween or the tween
        // must be gone before the next update.
        return Tweens::Punch([&v] { return v; }, [&v](Vec3 x) { v = x; }, punch, duration, vibrato,
                             elasticity);
    }
    Tween ShakeOf(Vec3& v, Vec3 strength, float duration, int vibrato = 10, float randomness = 90,
                  bool fade = true) {
        return Tweens::Shake([&v] { return v; }, [&v](Vec3 x) { v = x; }, strength, duration, vibrato,
                             randomness, fade);
    }
};

TEST_F(TweenEffectsTest, PunchSwingsOutAndEndsExactlyWhereItStarted) {
    // Starting off the origin: adding and removing an offset must not leave rounding behind.
    const Vec3 start(0.1f, 1.3f, -7.7f);
    Vec3 scale = start;
    PunchOf(scale, Vec3(1.2f), 1.0f, 4, 1.0f);
    // 64 steps of 1/64 s make exactly 1 s, so the tween has completed when Record returns.
    auto seen = Record(scale, 64, 1.0f / 64.0f);
    EXPECT_EQ(scale, start);
    float most = 0, least = 0;
    for (const Vec3& s : seen) {
        most = std::max(most, s.x - start.x);
        least = std::min(least, s.x - start.x);
        EXPECT_NEAR(s.x - start.x, s.y - start.y, 1e-5f) << "moves along the punch only";
    }
    EXPECT_NEAR(most, 1.2f, 0.02f);
    EXPECT_LT(least, -0.5f) << "elasticity 1 swings back past the start";
    // Further frames show that the finished punch no longer writes.
    Frames(3);
    EXPECT_EQ(scale, start);
}

TEST_F(TweenEffectsTest, PunchWithoutElasticityNeverPassesTheStart) {
    Vec3 p(0.0f);
    PunchOf(p, Vec3(0, 2, 0), 0.5f, 10, 0.0f);
    // 40 steps cover 0.625 s, so the check spans the whole 0.5 s punch and some frames after it.
    for (const Vec3& v : Record(p, 40, 1.0f / 64.0f)) EXPECT_GE(v.y, 0.0f);
    EXPECT_EQ(p, Vec3(0.0f));
}

TEST_F(TweenEffectsTest, ShakeStaysWithinItsStrengthAndEndsExactlyOnTheStart) {
    const Vec3 start(3.3f, -1.1f, 0.7f);
    Vec3 p = start;
    ShakeOf(p, Vec3(0.5f, 0.5f, 0.0f), 0.5f, 10, 90, true);
    auto seen = Record(p, 32, 1.0f / 64.0f);
    EXPECT_EQ(p, start);
    float reach = 0;
    for (const Vec3& v : seen) {
        EXPECT_EQ(v.z, start.z) << "an axis of strength 0 stays still";
        // The limit holds for each axis separately, with a little slack for rounding. The combined
        // x and y offset may be longer than 0.5.
        EXPECT_LE(std::abs(v.x - start.x), 0.5f + 1e-4f);
        EXPECT_LE(std::abs(v.y - start.y), 0.5f + 1e-4f);
        reach = std::max(reach, glm::length(Vec2(v.x - start.x, v.y - start.y)));
    }
    // Without a lower bound, a shake that never moved would pass the checks above.
    EXPECT_GT(reach, 0.2f);
}

TEST_F(TweenEffectsTest, ShakeFadesOutOnlyWhenAsked) {
    auto lateReach = [this](bool fade) {
        Tweens::Reset();
        Vec3 p(0.0f);
        ShakeOf(p, Vec3(1.0f), 1.0f, 20, 90, fade);
        auto seen = Record(p, 64, 1.0f / 64.0f);
        float reach = 0;
        // Samples 48 to 59 are the times 49/64 to 60/64 s. The window stops short of the end
        // because both kinds of shake return to the start there, which would hide the difference.
        for (std::size_t i = 48; i < 60; ++i) reach = std::max(reach, glm::length(seen[i]));
        return reach;
    };
    EXPECT_LT(lateReach(true), 0.35f);
    EXPECT_GT(lateReach(false), 0.6f);
}

TEST_F(TweenEffectsTest, ShakeReplaysWithTheSameSeed) {
    auto run = [this] {
        Tweens::Reset();
        // Each run reseeds, so both draw the same random numbers. The seed set by the fixture
        // would serve only the first run.
        Random::InitState(99);
        Vec3 p(0.0f);
        ShakeOf(p, Vec3(1, 1, 1), 0.5f);
        return Record(p, 32, 1.0f / 64.0f);
    };
    auto first = run();
    EXPECT_EQ(first, run());
    Random::InitState(100);
    Vec3 q(0.0f);
    ShakeOf(q, Vec3(1, 1, 1), 0.5f);
    EXPECT_NE(first, Record(q, 32, 1.0f / 64.0f));
}

TEST_F(TweenEffectsTest, ShakeRotationEndsExactlyOnTheStartRotation) {
    // A start turned about all three axes tells a shake about the local z axis from one about the
    // world z axis.
    const Quat start = Euler(10, 20, 30);
    Quat r = start;
    Tweens::ShakeRotation([&] { return r; }, [&](Quat q) { r = q; }, Vec3(0, 0, 20), 0.5f);
    float most = 0;
    for (const Quat& q : Record(r, 32, 1.0f / 64.0f)) {
        most = std::max(most, Angle(q, start));
        EXPECT_LE(Angle(q, start), 20.0f + 0.01f);
        // Only about the local z axis: the forward direction does not move.
        EXPECT_LT(Angle(q * VEC3_FORWARD, start * VEC3_FORWARD), 0.05f);
    }
    EXPECT_GT(most, 5.0f);
    EXPECT_EQ(r, start);
}

TEST_F(TweenEffectsTest, CompletingAPunchOrShakeEarlyRestoresTheStart) {
    const Vec3 start(1, 2, 3);
    Vec3 a = start, b = start;
    Tween punch = PunchOf(a, Vec3(1, 0, 0), 1.0f, 10, 1.0f);
    Tween shake = ShakeOf(b, Vec3(1), 1.0f);
    // A tenth of the duration leaves both effects in mid-swing. The inequality checks that follow
    // make sure there is an offset to remove.
    Frame(0.1f);
    EXPECT_NE(a, start);
    EXPECT_NE(b, start);
    punch.Complete();
    shake.Kill(true);
    EXPECT_EQ(a, start);
    EXPECT_EQ(b, start);
}

// ---------------------------------------------------------------------------------------------
// Paths

TEST(TweenPathSampleTest, SamplesHoldEveryWaypointExactly) {
    std::vector<Vec3> wp = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 5}};
    auto points = tween_detail::SampleCatmullRom(wp, 10);
    // Four waypoints have three segments of 10 steps, plus the closing point: 3 * 10 + 1 = 31.
    // Waypoint i therefore sits at index i * 10.
    ASSERT_EQ(points.size(), 31u);
    for (std::size_t i = 0; i < wp.size(); ++i) EXPECT_EQ(points[i * 10], wp[i]);
    // The curve of a straight, evenly spaced row is the row itself.
    auto row = tween_detail::SampleCatmullRom({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 4);
    // Indices 4 to 7 are the middle segment, the only one with a real neighbour on both sides. For
    // example, row[6] is 1 + 2 * 0.25 = 1.5.
    for (std::size_t i = 4; i < 8; ++i) EXPECT_NEAR(row[i].x, 1.0f + (i - 4) * 0.25f, 1e-6f);
    // One waypoint is a single point; none is nothing.
    EXPECT_EQ(tween_detail::SampleCatmullRom({{1, 1, 1}}, 10).size(), 1u);
    EXPECT_TRUE(tween_detail::SampleCatmullRom({}, 10).empty());
    // The midpoint formula of the uniform curve.
    Vec3 mid = tween_detail::CatmullRomPoint({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, 0.5f);
    // At 0.5 the weights are (-1, 9, 9, -1) / 16, so x = (9 + 9) / 16 = 1.125 and y = (9 - 1) / 16
    // = 0.5.
    EXPECT_NEAR(mid.x, 1.125f, 1e-6f);
    EXPECT_NEAR(mid.y, 0.5f, 1e-6f);
}

TEST_F(TweenEffectsTest, PathMovesThroughTheWaypointsFromFirstToLast) {
    std::vector<Vec3> wp = {{0, 0, 0}, {4, 0, 0}, {4, 3, 2}, {0, 3, 6}};
    // A path has no getter. Starting far away shows that the positions come from the waypoints
    // alone.
    Vec3 p(99.0f);
    Tweens::Path([&](Vec3 v) { p = v; }, wp, 1.0f, 10).SetEase(Ease::Linear);
    auto seen = Record(p, 1024, 1.0f / 1024.0f);
    EXPECT_EQ(p, wp.back());
    EXPECT_LT(glm::length(seen.front() - wp.front()), 0.05f);
    for (const Vec3& w : wp) {
        float nearest = 1e9f;
        for (const Vec3& s : seen) nearest = std::min(nearest, glm::length(s - w));
        // The straight legs add up to about 13.3, so one of the 1024 steps covers about 0.013 and
        // some sample must fall within 0.02 of each waypoint.
        EXPECT_LT(nearest, 0.02f) << w.x << "," << w.y << "," << w.z;
    }
    // Even speed along the curve: equal time steps cover nearly equal distances.
    float first = glm::length(seen[101] - seen[100]);
    // Samples 100 and 800 lie on the first and last legs, whose straight lengths are 4 and about
    // 5.7. Giving each leg equal time would make the last about 40% faster, beyond the 20%
    // allowed.
    float later = glm::length(seen[801] - seen[800]);
    EXPECT_NEAR(first, later, first * 0.2f);
}

TEST_F(TweenEffectsTest, APathWithARepeatedStartAndAnEase) {
    // The flying icons: the start three times, a control point, the end.
    Vec3 p0(0, 0, 0), c(2, 5, 0), p1(6, 1, 0);
    Vec3 p(0.0f);
    Tween t = Tweens::Path([&](Vec3 v) { p = v; }, {p0, p0, p0, c, p1}, 1.2f, 10).SetEase(Ease::InQuad);
    Frame(0.3f);
    Vec3 early = p;
    // A quarter of the time eases to 0.0625 of the path. If the repeated start points took a share
    // of the time, p would still be resting on p0 here.
    EXPECT_GT(glm::length(early - p0), 0.0f);
    Frame(0.3f);
    EXPECT_GT(glm::length(p - early), glm::length(early - p0)) << "InQuad: later steps cover more";
    // 0.3, 0.3 and 0.6 add up to exactly 1.2 even as floats, because each is a power of two times
    // the same value.
    Frame(0.6f);
    EXPECT_EQ(p, p1);
    EXPECT_FALSE(t.IsActive());
}

}  // namespace
