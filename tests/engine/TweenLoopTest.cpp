/*
 * Runs tweens on the nodes of scene objects through the engine loop, which advances both tween
 * clocks itself, instead of updating the manager by hand. Node transforms are then read back to
 * check the timing, the effect of destroying an object, and the final state of combined tweens.
 */
#include <gtest/gtest.h>

#include "engine/tween/NodeTweens.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TweenLoopTest : public testsupport::EngineFixture {};

TEST_F(TweenLoopTest, FrameClockTweensAdvancePerFrameAndFixedClockPerPhysicsStep) {
    auto* a = SceneObject::Create("a");
    auto* b = SceneObject::Create("b");
    NodeTweens::Move(*a, {10, 0, 0}, 1).SetEase(Ease::Linear);
    NodeTweens::Move(*b, {10, 0, 0}, 1).SetEase(Ease::Linear).SetUpdate(UpdateClock::Fixed);
    loop.RunFrames(6);  // 0.1 s of game time: 6 frames, 5 physics steps
    EXPECT_NEAR(a->GetNode().Position().x, 1.0f, 1e-4);
    EXPECT_NEAR(b->GetNode().Position().x, 1.0f, 1e-4);
    // Frame time is now 0.11 s, which gives 1.1. The physics clock has made 5 steps of 0.02 s and
    // stays at 0.1 s.
    loop.Step(0.01);  // a frame too short for a physics step
    EXPECT_NEAR(a->GetNode().Position().x, 1.1f, 1e-4);
    EXPECT_NEAR(b->GetNode().Position().x, 1.0f, 1e-4);
    loop.RunFor(1.0);
    EXPECT_FLOAT_EQ(a->GetNode().Position().x, 10);
    EXPECT_FLOAT_EQ(b->GetNode().Position().x, 10);
}

TEST_F(TweenLoopTest, DestroyingTheObjectStopsItsTweensWithoutCallingThem) {
    auto* o = SceneObject::Create("o");
    bool completed = false;
    NodeTweens::Scale(*o, {2, 2, 2}, 0.5f).OnComplete([&] { completed = true; });
    // An endless tween cannot finish by itself, so a count of 0 at the end proves that destroying
    // the object removed it.
    NodeTweens::SpinLocalY(*o, 360, 1).SetLoops(-1);
    loop.RunFrames(3);
    Destroy(o);
    loop.RunFor(1.0);  // would touch a freed node if the link did not hold
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenLoopTest, PunchEndsWhereItStartedAndAFullSpinIsATurn) {
    auto* o = SceneObject::Create("o");
    o->GetNode().SetLocalScale({1, 1, 1});
    NodeTweens::PunchScale(*o, {0.2f, 0.2f, 0.2f}, 0.5f, 4);
    auto spin = NodeTweens::SpinLocalY(*o, 180, 1).SetEase(Ease::Linear);
    loop.RunFor(0.5);
    // Half of a linear 180 degree turn.
    EXPECT_NEAR(o->GetNode().LocalEulerAngles().y, 90, 0.5);
    // Runs to about 1.1 s, a little past the end of the spin, so that small differences in summed
    // frame time do not matter.
    loop.RunFor(0.6);
    EXPECT_EQ(o->GetNode().LocalScale(), Vec3(1, 1, 1));
    EXPECT_NEAR(o->GetNode().Forward().z, -1, 1e-4);
    EXPECT_FALSE(spin.IsActive());
}

}  // namespace
