/*
 * Steps coroutines through the frame loop and checks when each kind of wait lets them go on and
 * what ends them early. The fixture makes one scene object with one component, and tests start
 * coroutines through that owner, then advance them with loop.Step or loop.RunFrames. The
 * coroutines report through counters and vectors taken by reference, so those locals must outlive
 * the last step that can resume the coroutine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Coroutine.h"
#include "engine/SceneObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class CoroutineTest : public testsupport::EngineFixture {
protected:
    Component* owner = nullptr;
    SceneObject* object = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        object = SceneObject::Create("owner");
        owner = object->AddComponent<Component>();
    }
};

// Counts before each wait, so the first count falls inside StartCoroutine. The extra 100 is
// reached only by running to the end, which tells a finished run from a stopped one: with frames =
// 3 the counter goes 1, 2, 3, 103.
Coroutine CountFrames(int& counter, int frames) {
    for (int i = 0; i < frames; ++i) {
        ++counter;
        co_await NextFrame{};
    }
    counter += 100;
}

TEST_F(CoroutineTest, RunsToTheFirstWaitAtOnceThenOncePerFrame) {
    int n = 0;
    auto h = owner->StartCoroutine(CountFrames(n, 3));
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(h.IsRunning());
    loop.Step();
    EXPECT_EQ(n, 2);
    loop.Step();
    EXPECT_EQ(n, 3);
    loop.Step();
    EXPECT_EQ(n, 103);
    EXPECT_FALSE(h.IsRunning());
}

Coroutine WaitSeconds(std::vector<double>& times, float seconds) {
    co_await WaitForSeconds{seconds};
    times.push_back(Time::FrameTime());
}

TEST_F(CoroutineTest, WaitForSecondsResumesOnTheFirstFrameAtOrPastTheTime) {
    std::vector<double> times;
    owner->StartCoroutine(WaitSeconds(times, 0.1f));
    owner->StartCoroutine(WaitSeconds(times, 0.0f));
    loop.RunFrames(10);
    // The zero wait was started second but resumes first, so its time is times[0].
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], 1.0 / 60.0, 1e-9);  // zero seconds still waits for the next frame
    EXPECT_GE(times[1], 0.1 - 1e-6);
    EXPECT_LT(times[1], 0.1 + 1.0 / 60.0);
}

// An IsDone() method is all this type offers to the await, which needs no base class or
// registration.
struct FakeLoad {
    bool done = false;
    bool IsDone() const { return done; }
};

Coroutine AwaitLoad(FakeLoad& load, bool& finished) {
    co_await load;
    finished = true;
}

TEST_F(CoroutineTest, AwaitsAnythingThatReportsDone) {
    FakeLoad load;
    bool finished = false;
    owner->StartCoroutine(AwaitLoad(load, finished));
    loop.RunFrames(3);
    EXPECT_FALSE(finished);
    load.done = true;
    loop.Step();
    EXPECT_TRUE(finished);
}

Coroutine Inner(std::vector<int>& log) {
    log.push_back(1);
    co_await NextFrame{};
    log.push_back(2);
}

Coroutine Outer(std::vector<int>& log) {
    log.push_back(0);
    co_await Inner(log);
    log.push_back(3);
}

TEST_F(CoroutineTest, AwaitingACoroutineRunsItAsASubStep) {
    std::vector<int> log;
    owner->StartCoroutine(Outer(log));
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    // One step both ends Inner and carries Outer past its await: the return to the outer coroutine
    // costs no extra frame.
    loop.Step();
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(CoroutineTest, StopsWhenTheOwnerIsDestroyedOrDeactivated) {
    int a = 0, b = 0;
    owner->StartCoroutine(CountFrames(a, 100));
    auto* other = SceneObject::Create("other");
    other->AddComponent<Component>()->StartCoroutine(CountFrames(b, 100));
    loop.Step();
    Destroy(object);
    other->SetActive(false);
    loop.RunFrames(5);
    // One count at the start, one in the first step, and one in the frame at whose end the object
    // goes. The other counter stops at 2 because SetActive(false) came before that frame.
    EXPECT_EQ(a, 3);  // a deferred Destroy lets the owner live to the end of that frame
    EXPECT_EQ(b, 2);  // deactivation stops at once
    EXPECT_EQ(CoroutineScheduler::Get().Count(), 0u);
}

TEST_F(CoroutineTest, StopCoroutineAndRefusalOnAnInactiveObject) {
    int a = 0;
    auto h = owner->StartCoroutine(CountFrames(a, 100));
    owner->StopCoroutine(h);
    loop.RunFrames(3);
    EXPECT_EQ(a, 1);
    object->SetActive(false);
    // Refused before the body runs at all: had it reached its first wait, the counter would be 2.
    EXPECT_FALSE(owner->StartCoroutine(CountFrames(a, 1)).IsRunning());
    EXPECT_EQ(a, 1);
}

Coroutine StopsItself(Component& self, int& n) {
    ++n;
    // Stopping from inside does not cut the body off here; it runs on to the next wait and is
    // never resumed from it.
    self.StopAllCoroutines();
    co_await NextFrame{};
    ++n;
}

TEST_F(CoroutineTest, ACoroutineMayStopItselfAndTheOwnerMayDieInside) {
    int n = 0;
    owner->StartCoroutine(StopsItself(*owner, n));
    loop.RunFrames(2);
    EXPECT_EQ(n, 1);
    // Captures nothing on purpose: parameters are copied into the coroutine's own frame, while
    // captures would stay in the lambda object and dangle if that went first.
    auto selfDestroy = [](SceneObject* o, int& count) -> Coroutine {
        co_await NextFrame{};
        DestroyImmediate(o);
        // Still reached, since the body runs on to its next wait although its owner is already
        // destroyed; the second increment is not.
        ++count;
        co_await NextFrame{};
        ++count;
    };
    int m = 0;
    owner->StartCoroutine(selfDestroy(object, m));
    loop.RunFrames(3);
    EXPECT_EQ(m, 1);
}

Coroutine FixedWaiter(std::vector<std::uint64_t>& steps) {
    for (int i = 0; i < 3; ++i) {
        co_await WaitForFixedUpdate{};
        steps.push_back(Time::FixedStepCount());
    }
}

TEST_F(CoroutineTest, WaitForFixedUpdateResumesAfterEachPhysicsStep) {
    std::vector<std::uint64_t> steps;
    owner->StartCoroutine(FixedWaiter(steps));
    loop.RunFrames(6);
    EXPECT_EQ(steps, (std::vector<std::uint64_t>{1, 2, 3}));
}

Coroutine Throws() {
    co_await NextFrame{};
    // Thrown after a wait, so it comes out of a resume inside the loop and not out of
    // StartCoroutine.
    throw std::runtime_error("bad step");
}

TEST_F(CoroutineTest, AnExceptionEndsOnlyThatCoroutine) {
    int n = 0;
    owner->StartCoroutine(Throws());
    owner->StartCoroutine(CountFrames(n, 3));
    loop.RunFrames(4);
    EXPECT_EQ(n, 103);
}

}  // namespace
