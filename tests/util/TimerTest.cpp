/*
 * Tests a timer that adds up steps until it reaches its total. Execute advances it and returns
 * whether that advance ran it out; the repeat flag decides whether the total is then taken off or
 * the time keeps growing. The step is either passed in or, in the fixture test at the end, taken
 * from the frame's duration. EasedPosition turns the elapsed share into a point on a curve.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "util/Timer.h"

using Korvex::EaseType;
using Korvex::Timer;

namespace {

TEST(TimerTest, RunsOutAndStaysAtOrPastItsTotalWithoutRepeat) {
    Timer timer(0.5f);
    EXPECT_FALSE(timer.Execute(0.2f, false));
    EXPECT_FALSE(timer.Execute(0.2f, false));
    EXPECT_TRUE(timer.Execute(0.2f, false));
    // The overshoot is kept, 3 * 0.2 = 0.6, and not cut back to the total of 0.5.
    EXPECT_NEAR(timer.Current(), 0.6f, 1e-6f);
    EXPECT_TRUE(timer.Execute(0.2f, false));  // still run out until reset
    timer.Reset();
    EXPECT_EQ(timer.Current(), 0.0f);
    EXPECT_FALSE(timer.Execute(0.2f, false));
}

TEST(TimerTest, RepeatCarriesTheOvershootIntoTheNextRun) {
    Timer timer(0.5f);
    EXPECT_FALSE(timer.Execute(0.2f, true));
    EXPECT_FALSE(timer.Execute(0.2f, true));
    EXPECT_TRUE(timer.Execute(0.2f, true));
    // 0.6 - 0.5 leaves 0.1, so the second run needs only two more steps of 0.2 where the first
    // needed three. Resetting to 0 instead would make a repeating timer drift.
    EXPECT_NEAR(timer.Current(), 0.1f, 1e-6f);
    EXPECT_FALSE(timer.Execute(0.2f, true));
    EXPECT_TRUE(timer.Execute(0.2f, true));
    EXPECT_NEAR(timer.Current(), 0.0f, 1e-6f);
}

TEST(TimerTest, ReachingTheTotalExactlyCountsAsRunOut) {
    Timer timer(1.0f);
    EXPECT_TRUE(timer.Execute(1.0f, true));
    // An exact comparison works because 1 - 1 has no rounding error.
    EXPECT_EQ(timer.Current(), 0.0f);
}

TEST(TimerTest, OnStepRunsAfterEveryAdvanceAndTheResultIsTheAdvances) {
    Timer timer(0.5f);
    std::vector<float> seen;
    // Reads the timer from inside the callback, so the recorded values show that the time has
    // already moved on when it is called.
    auto onStep = [&] { seen.push_back(timer.Current()); };
    EXPECT_FALSE(timer.Execute(0.3f, onStep, false));
    EXPECT_TRUE(timer.Execute(0.3f, onStep, false));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0], 0.3f, 1e-6f);
    EXPECT_NEAR(seen[1], 0.6f, 1e-6f);
    EXPECT_TRUE(timer.Execute(0.1f, nullptr, false));  // no callback: just the advance
}

TEST(TimerTest, EasedPositionEasesCurrentOverTotal) {
    Timer timer(2.0f);
    timer.Execute(1.0f, false);
    // Half of the total has passed, and 0.5^2 = 0.25.
    EXPECT_FLOAT_EQ(timer.EasedPosition(EaseType::InQuad), 0.25f);
    EXPECT_FLOAT_EQ(timer.EasedPosition(EaseType::Linear), 0.5f);
}

// A timer of no length (or a negative one) has run out at once: its eased position is the
// curve's end for every curve, never a NaN.
TEST(TimerTest, ATimerOfNoLengthIsEasedToItsEnd) {
    for (float total : {0.0f, -0.5f}) {
        Timer timer(total);
        for (EaseType ease : {EaseType::Linear, EaseType::InQuad, EaseType::OutSine, EaseType::InOutCirc, EaseType::InExpo}) {
            EXPECT_FLOAT_EQ(timer.EasedPosition(ease), 1.0f) << total << " " << static_cast<int>(ease);
        }
        // Even a step of zero runs it out, since the current time of 0 is already at or past the
        // total.
        EXPECT_TRUE(timer.Execute(0.0f, false));
    }
}

// Needs the engine fixture for its loop, which sets the frame duration; the tests above pass their
// steps explicitly.
class TimerFrameTest : public testsupport::EngineFixture {};

TEST_F(TimerFrameTest, DefaultStepIsTheFramesDuration) {
    Timer timer(0.5f);
    loop.Step(0.125);
    EXPECT_FLOAT_EQ(timer.DefaultValue(), 0.125f);
    int steps = 0;
    EXPECT_FALSE(timer.Execute([&] { ++steps; }, false));
    EXPECT_FLOAT_EQ(timer.Current(), 0.125f);
    loop.Step(0.25);
    EXPECT_FALSE(timer.Execute([&] { ++steps; }, false));
    loop.Step(0.25);
    // 0.125 + 0.25 + 0.25 = 0.625 passes 0.5 only on the third frame. These steps are exact in
    // binary, so rounding plays no part.
    EXPECT_TRUE(timer.Execute([&] { ++steps; }, false));
    EXPECT_EQ(steps, 3);
}

}  // namespace
