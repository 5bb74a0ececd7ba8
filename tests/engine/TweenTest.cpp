/*
 * Exercises the tween engine by feeding it time by hand: a test creates tweens, advances them with
 * Frame, Frames or FixedStep, then compares the written values, callback counts and handle state.
 * Called without a length, Frame and Frames step a quarter of a second, so a one-second tween
 * takes four of them. The tweens live in state shared through the static Tweens functions, and
 * their lambdas capture locals of the test by reference, so those locals have to outlast the last
 * update that can reach them. Creation, first update, completion and kill are checked as separate
 * moments because callers can observe the difference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/Math.h"
#include "engine/tween/Tween.h"
#include "support/LogCapture.h"

using namespace engine;
using tweentest::TweenFixture;

namespace {

// A float with a getter and setter that count their calls.
struct Probe {
    float value = 0.0f;
    int writes = 0;
    // The lambdas hold this, so a Probe must stay alive and in place while its tween can still
    // run. The linear ease makes expected values plain proportions of elapsed time; a test that
    // needs another curve calls SetEase again on the result.
    Tween To(float end, float duration) {
        return Tweens::To([this] { return value; },
                          [this](float v) {
                              value = v;
                              ++writes;
                          },
                          end, duration)
            .SetEase(Ease::Linear);
    }
};

using TweenBasicsTest = TweenFixture;

TEST_F(TweenBasicsTest, RunsFromTheStartValueToTheEndExactly) {
    Probe p;
    p.value = 2.0f;
    int completes = 0;
    Tween t = p.To(10.0f, 1.0f).OnComplete([&] { ++completes; });
    EXPECT_EQ(p.writes, 0) << "nothing is written by the creating call";
    // A quarter of the way from 2 to 10 is 2 + 8 * 0.25 = 4.
    Frame(0.25f);
    EXPECT_FLOAT_EQ(p.value, 4.0f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(p.value, 6.0f);
    EXPECT_TRUE(t.IsPlaying());
    Frames(2);
    // Exact equality on purpose: the last write has to be the end value itself, not an
    // interpolation that comes close.
    EXPECT_EQ(p.value, 10.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    Frames(3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenBasicsTest, ALargeStepLandsOnTheEndNotBeyond) {
    Probe p;
    // OutBack overshoots its end before settling, so progress has to be clamped to 1 for a
    // five-second step on a one-second tween to give exactly 1.
    p.To(1.0f, 1.0f).SetEase(Ease::OutBack);
    Frame(5.0f);
    EXPECT_EQ(p.value, 1.0f);
}

TEST_F(TweenBasicsTest, DefaultEaseIsTheProjectSetting) {
    EXPECT_EQ(Tweens::defaultEase, Ease::OutQuad);
    float v = 0.0f;
    Tweens::To(&v, 1.0f, 1.0f);
    Frames(2);  // half way
    EXPECT_FLOAT_EQ(v, EaseValue(Ease::OutQuad, 0.5f));

    Tweens::defaultEase = Ease::Linear;
    float w = 0.0f;
    Tweens::To(&w, 1.0f, 1.0f);
    // A quarter of the way the linear ease gives 0.25, where OutQuad would give 1 - 0.75 * 0.75 =
    // 0.4375, so the changed default is what the new tween uses.
    Frame(0.25f);
    EXPECT_FLOAT_EQ(w, 0.25f);
}

TEST_F(TweenBasicsTest, DelayIsWaitedOutAndTheStartValueIsReadAfterIt) {
    Probe p;
    int starts = 0;
    Tween t = p.To(10.0f, 1.0f).SetDelay(0.5f).OnStart([&] { ++starts; });
    Frame(0.25f);
    EXPECT_EQ(p.writes, 0);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(t.Elapsed(), 0.0f);
    p.value = 6.0f;  // changed during the delay: this is where the tween starts from
    // This step uses up the 0.5 s delay with nothing left over: the tween starts, but at progress
    // zero, so the value stays at 6.
    Frame(0.25f);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(p.value, 6.0f);
    // Half way from 6 to 10 is 8. Elapsed reads 0.5 although a full second has passed, because the
    // delay is not counted in it.
    Frame(0.5f);
    EXPECT_FLOAT_EQ(p.value, 8.0f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
    Frame(0.5f);
    EXPECT_EQ(p.value, 10.0f);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenBasicsTest, TheTimeLeftOverFromTheDelayCounts) {
    Probe p;
    p.To(1.0f, 1.0f).SetDelay(0.25f);
    // 0.25 s of the step goes to the delay and the other 0.5 s to the tween, which is half its
    // length.
    Frame(0.75f);
    EXPECT_FLOAT_EQ(p.value, 0.5f);
}

TEST_F(TweenBasicsTest, ZeroDurationCompletesAtTheNextUpdateNotInTheCall) {
    Probe p;
    std::vector<std::string> log;
    p.To(5.0f, 0.0f)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { log.push_back("update"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(p.value, 0.0f);
    Frame(0.0f);  // even a zero-length update completes it
    EXPECT_EQ(p.value, 5.0f);
    // A tween without length still goes through the whole callback sequence, including one update.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "complete", "kill"}));
}

TEST_F(TweenBasicsTest, DelayedCallRunsOnceAfterItsDelay) {
    int calls = 0;
    Tweens::DelayedCall(0.5f, [&] { ++calls; });
    Frame(0.25f);
    EXPECT_EQ(calls, 0);
    Frame(0.25f);
    EXPECT_EQ(calls, 1);
    Frames(4);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenBasicsTest, TweensCreatedDuringAnUpdateWaitForTheNextOne) {
    Probe outer, inner;
    bool created = false;
    Tween innerTween;
    outer.To(1.0f, 10.0f).OnUpdate([&] {
        // The callback runs again on later updates; without this flag the second frame would
        // replace innerTween with another tween.
        if (created) return;
        created = true;
        // Zero duration makes the check strict: had the running update reached the new tween, it
        // would have completed and written at once.
        innerTween = inner.To(1.0f, 0.0f);
    });
    Frame();
    EXPECT_TRUE(innerTween.IsActive());
    EXPECT_EQ(inner.writes, 0);
    Frame();
    EXPECT_EQ(inner.value, 1.0f);
}

TEST_F(TweenBasicsTest, CallbacksRunInOrderOnEveryUpdate) {
    Probe p;
    std::vector<std::string> log;
    p.To(1.0f, 0.5f)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { log.push_back("update"); })
        .OnStepComplete([&] { log.push_back("step"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    Frames(3);
    // Two quarter-second steps fill the 0.5 s, hence two updates; the third frame adds nothing. On
    // the final step the update is reported before the loop end, and the kill comes last.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "step", "complete", "kill"}));
}

// ---------------------------------------------------------------------------------------------
// Loops

TEST_F(TweenBasicsTest, LoopTypes) {
    struct Case {
        LoopType type;
        std::vector<float> expected;  // value after each quarter-second step, 2 loops of 0.5 s
    };
    // At 0.5 s the types part: Restart is back at 0, Yoyo stands at 1 and turns round, Incremental
    // carries on from 1 towards 2. The last loop has no successor, so Restart finishes on 1.
    const Case cases[] = {
        {LoopType::Restart, {0.5f, 0.0f, 0.5f, 1.0f}},
        {LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f}},
        {LoopType::Incremental, {0.5f, 1.0f, 1.5f, 2.0f}},
    };
    for (const Case& c : cases) {
        // Probe and the counters belong to one pass of the loop, so tweens left by the previous
        // case are dropped before time moves again.
        Tweens::Reset();
        Probe p;
        int steps = 0, completes = 0;
        p.To(1.0f, 0.5f).SetLoops(2, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
            ++completes;
        });
        std::vector<float> seen;
        for (int i = 0; i < 4; ++i) {
            Frame(0.25f);
            seen.push_back(p.value);
        }
        // A restart reaches the end of loop one (1) and then begins loop two from 0 in the same step.
        EXPECT_EQ(seen, c.expected) << static_cast<int>(c.type);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenBasicsTest, YoyoMirrorsTheEaseOnTheWayBack) {
    Probe p;
    p.To(1.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Frames(5);  // 1.25 s: a quarter of the way back
    // The way back replays the curve in reverse: 0.25 into loop two is the ease at 0.75, which is
    // 0.5625. Easing the return afresh would give 1 - 0.0625 = 0.9375.
    EXPECT_FLOAT_EQ(p.value, EaseValue(Ease::InQuad, 0.75f));
}

TEST_F(TweenBasicsTest, InfiniteLoopsRunUntilKilledById) {
    Probe p;
    int steps = 0;
    Tween t =
        p.To(1.0f, 0.5f).SetLoops(-1, LoopType::Incremental).SetId("spin").OnStepComplete([&] { ++steps; });
    EXPECT_TRUE(std::isinf(t.Duration()));
    Frames(40);  // ten seconds
    // Ten seconds hold 20 loops of 0.5 s, and since each incremental loop adds 1, the value
    // reaches 20.
    EXPECT_EQ(steps, 20);
    EXPECT_FLOAT_EQ(p.value, 20.0f);
    EXPECT_TRUE(Tweens::IsTweening("spin"));
    EXPECT_EQ(Tweens::Kill("spin"), 1);
    EXPECT_FALSE(Tweens::IsTweening("spin"));
    EXPECT_FALSE(t.IsActive());
    Frames(4);
    EXPECT_FLOAT_EQ(p.value, 20.0f);
}

TEST_F(TweenBasicsTest, AnEndlessZeroLengthTweenLoopsOncePerUpdate) {
    int steps = 0;
    Tweens::Wait(0.0f).SetLoops(-1).OnStepComplete([&] { ++steps; });
    // A loop of no length uses up no time, so looping until the step is spent would never end; one
    // loop per update is the limit.
    Frames(3);
    EXPECT_EQ(steps, 3);
}

TEST_F(TweenBasicsTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
    Probe p;
    int completes = 0;
    Tween t = p.To(1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
    Frames(5);  // on the way back of loop two
    t.Complete();
    // Loop two of a yoyo runs from 1 back to 0, so its end is the start value, not the target
    // passed to To.
    EXPECT_EQ(p.value, 0.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

// ---------------------------------------------------------------------------------------------
// Value types

TEST_F(TweenBasicsTest, IntegersRoundHalvesToEven) {
    int coins = 100;
    std::vector<int> seen;
    Tweens::To([&] { return coins; },
               [&](int v) {
                   coins = v;
                   seen.push_back(v);
               },
               104, 1.0f)
        .SetEase(Ease::Linear);
    Frames(8, 0.125f);  // 100.5, 101, 101.5, 102, ...
    // 100.5 goes to 100, 101.5 to 102, 102.5 to 102 and 103.5 to 104. Rounding halves up would
    // give 101 first and 103 in fifth place.
    EXPECT_EQ(seen, (std::vector<int>{100, 101, 102, 102, 102, 103, 104, 104}));
}

TEST_F(TweenBasicsTest, VectorsAndColoursInterpolatePerComponent) {
    Vec2 a(0, 0);
    Vec3 b(1, 2, 3);
    Color c{0, 0, 0, 1};
    Tweens::To([&] { return a; }, [&](Vec2 v) { a = v; }, Vec2(4, -4), 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return b; }, [&](const Vec3& v) { b = v; }, Vec3(3, 2, 1), 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color{1, 0.5f, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frame(0.5f);
    EXPECT_EQ(a, Vec2(2, -2));
    EXPECT_EQ(b, Vec3(2, 2, 2));
    // Alpha is interpolated like the other components, from 1 to 0.
    EXPECT_EQ(c, (Color{0.5f, 0.25f, 0, 0.5f}));
    Frame(0.5f);
    EXPECT_EQ(a, Vec2(4, -4));
    EXPECT_EQ(c, (Color{1, 0.5f, 0, 0}));
}

TEST_F(TweenBasicsTest, RotationsTakeTheShortWay) {
    // From 350 to 10 degrees is 20 degrees through 0, so half way is 0 and three quarters is 5.
    Quat q = Euler(0, 350, 0);
    Tweens::To([&] { return q; }, [&](Quat v) { q = v; }, Euler(0, 10, 0), 1.0f).SetEase(Ease::Linear);
    Frame(0.5f);
    EXPECT_LT(Angle(q, QUAT_IDENTITY), 0.01f);  // through 0, not through 180
    Frame(0.25f);
    EXPECT_LT(Angle(q, Euler(0, 5, 0)), 0.01f);
    Frame(0.25f);
    EXPECT_LT(Angle(q, Euler(0, 10, 0)), 1e-3f);
}

TEST_F(TweenBasicsTest, FieldAndFromToHelpers) {
    float alpha = 0.3f;
    Tweens::To(&alpha, 0, 1.0f).SetEase(Ease::Linear);  // an int literal still makes a float tween
    float fill = 0.9f;
    // FromTo gets its start as an argument and has no getter, so the 0.9 in fill plays no part.
    Tweens::FromTo([&](float v) { fill = v; }, 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(alpha, 0.15f);
    EXPECT_FLOAT_EQ(fill, 0.5f);
}

// ---------------------------------------------------------------------------------------------
// Clocks

TEST_F(TweenBasicsTest, EachClockAdvancesOnlyItsOwnTweens) {
    Probe frame, fixed;
    frame.To(1.0f, 1.0f);
    fixed.To(1.0f, 1.0f).SetUpdate(UpdateClock::Fixed);
    Frames(2);
    EXPECT_FLOAT_EQ(frame.value, 0.5f);
    EXPECT_EQ(fixed.writes, 0);
    for (int i = 0; i < 25; ++i) FixedStep(0.02f);
    EXPECT_FLOAT_EQ(fixed.value, 0.5f);
    // Half a second of fixed steps has passed, and the frame tween must not have moved with it.
    EXPECT_FLOAT_EQ(frame.value, 0.5f);
    for (int i = 0; i < 25; ++i) FixedStep(0.02f);
    // 0.02 has no exact binary form, so fifty steps may not sum to exactly 1; the tween still has
    // to finish on the fiftieth.
    EXPECT_EQ(fixed.value, 1.0f) << "fifty steps of 0.02 make a second";
}

// ---------------------------------------------------------------------------------------------
// Handles

TEST_F(TweenBasicsTest, PauseAndPlay) {
    Probe p;
    Tween t = p.To(1.0f, 1.0f);
    Frame();
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // Two seconds pass, twice the tween's length, and none of it may count: after Play the value
    // goes on from 0.25 to 0.5.
    Frames(8);
    EXPECT_FLOAT_EQ(p.value, 0.25f);
    t.Play();
    Frame();
    EXPECT_FLOAT_EQ(p.value, 0.5f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
}

TEST_F(TweenBasicsTest, HandlesOfFinishedTweensAreSafeNoOps) {
    Probe p;
    Tween done = p.To(1.0f, 0.25f);
    Frame();
    ASSERT_FALSE(done.IsActive());
    int calls = 0;
    // A new tween takes the freed slot; the old handle must not reach it.
    Probe q;
    Tween fresh = q.To(1.0f, 1.0f);
    done.Kill();
    done.Complete();
    done.Pause();
    // Setters on a dead handle still return something that can be chained. The id and callback
    // must not land on the new tween, which the checks on "x" and calls below would show.
    done.SetDelay(3).SetLoops(4).SetId("x").SetEase(Ease::InBack).OnComplete([&] { ++calls; });
    EXPECT_FALSE(done.IsPlaying());
    EXPECT_EQ(done.Elapsed(), 0.0f);
    EXPECT_EQ(done.Duration(), 0.0f);
    EXPECT_FALSE(Tweens::IsTweening("x"));
    EXPECT_TRUE(fresh.IsPlaying());
    Frames(4);
    EXPECT_EQ(q.value, 1.0f);
    EXPECT_EQ(calls, 0);

    // A default-constructed handle never referred to a tween and has to behave like a finished
    // one.
    Tween never;
    never.Kill(true);
    never.OnUpdate([] {}).SetLink(std::weak_ptr<LifeToken>{});
    EXPECT_FALSE(never.IsActive());
    Sequence noSequence;
    noSequence.Append(fresh).AppendInterval(1).AppendCallback([] {});
    EXPECT_FALSE(noSequence.IsActive());
}

TEST_F(TweenBasicsTest, ResetDropsEverythingWithoutCallbacks) {
    Probe p;
    int calls = 0;
    Tween t = p.To(1.0f, 1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    Frame();
    // OnKill stays silent too, unlike on completion, and the value is left where the last update
    // put it.
    Tweens::Reset();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Frames(8);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(p.value, 0.25f);
}

TEST_F(TweenBasicsTest, ACallbackMayReplaceItselfWhileRunning) {
    Probe p;
    int first = 0, second = 0;
    std::string payload(200, 'x');  // kept on the heap by the callable
    Tween t = p.To(1.0f, 1.0f);
    // The callable keeps its own copies of payload and of the handle; mutable lets it call
    // OnUpdate on that copy.
    t.OnUpdate([&first, &second, payload, t]() mutable {
        // This replaces the callable that is now executing. Its captures are read on the next
        // line, so it must not be destroyed before it returns.
        t.OnUpdate([&second] { ++second; });
        first += static_cast<int>(payload.size());  // the replaced callable is still alive here
    });
    Frames(2);
    // The first callable runs once and adds the 200 characters of payload; the second takes over
    // from the next frame.
    EXPECT_EQ(first, 200);
    EXPECT_EQ(second, 1);
}

TEST_F(TweenBasicsTest, AnUpdateFromInsideACallbackIsIgnored) {
    testsupport::LogCapture log;
    Probe p;
    // The nested ten-second update would finish the tween if it were carried out; a value of 0.25
    // shows that just the outer step counted.
    p.To(1.0f, 1.0f).OnUpdate([] { Tweens::Update(UpdateClock::Frame, 10.0f); });
    Frame();
    EXPECT_FLOAT_EQ(p.value, 0.25f);
    EXPECT_TRUE(log.Contains("ignored", spdlog::level::warn));
}

TEST_F(TweenBasicsTest, SetEaseRejectsValuesOutsideTheEnumeration) {
    Probe p;
    Tween t = p.To(1.0f, 1.0f);
    // The bad value is refused in the setter itself, with no update needed to bring it out.
    EXPECT_THROW(t.SetEase(static_cast<Ease>(200)), std::out_of_range);
}

}  // namespace
