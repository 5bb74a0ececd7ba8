/*
 * Checks how raw pointer and back key input becomes taps and exit requests. Input is queued first
 * and takes effect when the loop steps, so the tests step before they look at the counters.
 */
#include <gtest/gtest.h>

#include "core/InputManager.h"
#include "engine/input/Input.h"
#include "support/GameFixture.h"

using namespace game;
using engine::Input;

namespace {

class InputManagerTest : public testsupport::GameFixture {
protected:
    InputManager* input = nullptr;
    int taps = 0, exits = 0;
    void SetUp() override {
        GameFixture::SetUp();
        input = InputManager::Instance();
        input->onTap.AddListener([this] { ++taps; });
        input->onExit.AddListener([this] { ++exits; });
        // Runs one frame so that the manager is up before any input arrives.
        loop.Step();
    }
    // Steps until the given time and then queues the key, which is handled by a later frame. Time
    // only moves forward, so presses have to be given in rising order. The small tolerance keeps
    // rounding in the summed frame times from adding an extra frame.
    void Press(double atSeconds) {
        while (engine::Time::FrameTime() + 1e-9 < atSeconds) loop.Step();
        Input::PushBackKey();
    }
};

TEST_F(InputManagerTest, OnlyAFingerGoingDownIsATapAndOnlyOnceTapsAreAllowed) {
    Input::Tap({500, 900});
    loop.RunFrames(3);
    EXPECT_EQ(taps, 0);  // CanTap has not been called yet
    input->CanTap(true);
    Input::PushPointerDown(1, {500, 900});
    loop.Step();
    EXPECT_EQ(taps, 1);
    loop.RunFrames(10);  // held
    Input::PushPointerUp(1, {500, 900});
    loop.RunFrames(2);  // lifted
    EXPECT_EQ(taps, 1);
    Input::Tap({10, 10});  // a down and up within one frame still counts once
    loop.RunFrames(3);
    EXPECT_EQ(taps, 2);
}

TEST_F(InputManagerTest, ATapOnAButtonDoesNotThrow) {
    input->CanTap(true);
    // The tap at y 1800 falls inside this area and is swallowed, the one at 900 does not.
    Input::SetPointerOverUiTest([](const engine::Vec2& p) { return p.y > 1700; });  // a button row at the top
    Input::Tap({540, 1800});
    loop.RunFrames(2);
    EXPECT_EQ(taps, 0);
    Input::Tap({540, 900});
    loop.RunFrames(2);
    EXPECT_EQ(taps, 1);
}

// Press times are in seconds, counted from one second into the run.
struct BackCase {
    std::vector<double> presses;
    bool quits;
};

class BackKeyTest : public InputManagerTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKeyTest, TwoPressesWithinAQuarterSecondQuit) {
    for (double t : GetParam().presses) Press(1.0 + t);
    // Leaves the quarter second well behind, so a press still waiting for a second one is settled
    // before the checks.
    loop.RunFor(1.0);
    EXPECT_EQ(exits, GetParam().quits ? 1 : 0);
    EXPECT_EQ(engine::Application::IsQuitRequested(), GetParam().quits);
}

INSTANTIATE_TEST_SUITE_P(Presses, BackKeyTest,
                         ::testing::Values(BackCase{{0.0}, false},            // one press does nothing
                                           BackCase{{0.0, 0.2}, true},        // 200 ms apart: quit
                                           BackCase{{0.0, 0.3}, false},       // 300 ms apart: two single presses
                                           BackCase{{0.0, 0.3, 0.45}, true}));  // the last two group

}  // namespace
