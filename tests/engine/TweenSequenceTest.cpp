/*
 * Builds sequences of linear tweens, intervals and callbacks and checks when each part runs, how
 * loops replay them and what a sequence refuses to take in. Run advances `now` together with the
 * frame clock, and Timed stores `now` when a child starts and completes, so a whole timeline can
 * be compared with maps of expected times. Steps of 0.25 s are exact in binary, which is why those
 * times can be tested for equality. A child that has joined takes its time from the sequence and
 * ignores attempts to control it directly.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/tween/Tween.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

class TweenSequenceTest : public tweentest::TweenFixture {
protected:
    // Steps the frame clock, keeping the time after each step in `now`.
    void Run(int steps, float dt = 0.25f) {
        for (int i = 0; i < steps; ++i) {
            // Advanced before the update, so callbacks note the time at the end of their step.
            // Something placed at 0 is therefore noted at 0.25.
            now += dt;
            Frame(dt);
        }
    }
    Tween Linear(float* field, float end, float duration) {
        return Tweens::To(field, end, duration).SetEase(Ease::Linear);
    }
    // A linear tween that notes the time it started and completed under `name`.
    Tween Timed(const std::string& name, float* field, float duration) {
        return Linear(field, 1.0f, duration)
            .OnStart([this, name] { started[name] = now; })
            .OnComplete([this, name] { completed[name] = now; });
    }

    float now = 0.0f;
    std::map<std::string, float> started, completed;
};

TEST_F(TweenSequenceTest, AppendJoinInsertAndIntervalsLayOutTheTimeline) {
    float a = 0, b = 0, c = 0, d = 0;
    bool done = false;
    // The timeline is a from 0 to 1, b from 1 to 1.5, c beside b from 1 to 1.25, and d from 3 to
    // 3.5. The interval follows the latest end, not the last append, which gives 4.
    Sequence s = Tweens::NewSequence()
                     .Append(Timed("a", &a, 1.0f))
                     .Append(Timed("b", &b, 0.5f))
                     .Join(Timed("c", &c, 0.25f))
                     .Insert(3.0f, Timed("d", &d, 0.5f))
                     .AppendInterval(0.5f)
                     .OnComplete([&] { done = true; });
    EXPECT_FLOAT_EQ(s.Duration(), 4.0f);
    // 15 steps reach 3.75 s. All the children have ended, but the closing interval still holds the
    // sequence open.
    Run(15);
    EXPECT_FALSE(done);
    Run(1);
    EXPECT_TRUE(done);
    // Only "a" is noted later than its place. "b" starts in the very frame that completes "a", as
    // both fall on 1.0.
    EXPECT_EQ(started, (std::map<std::string, float>{{"a", 0.25f}, {"b", 1.0f}, {"c", 1.0f}, {"d", 3.0f}}));
    EXPECT_EQ(completed, (std::map<std::string, float>{{"a", 1.0f}, {"b", 1.5f}, {"c", 1.25f}, {"d", 3.5f}}));
    EXPECT_EQ(a + b + c + d, 4.0f);
}

TEST_F(TweenSequenceTest, TheSequenceEndsWhenItsLastChildEnds) {
    float a = 0, b = 0;
    // Inserted out of order: the late short one, then the long early one.
    Sequence s = Tweens::NewSequence().Insert(1.5f, Linear(&a, 1, 0.25f)).Insert(0.0f, Linear(&b, 1, 1.0f));
    // The length is the latest end, 1.5 + 0.25, whichever child was inserted last.
    EXPECT_FLOAT_EQ(s.Duration(), 1.75f);
    Run(6);
    EXPECT_TRUE(s.IsActive());
    EXPECT_EQ(b, 1.0f);
    Run(1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(a, 1.0f);
}

TEST_F(TweenSequenceTest, ChildrenReadTheirStartWhenTheyAreReached) {
    float x = 0;
    Tweens::NewSequence().Append(Linear(&x, 1.0f, 1.0f)).Append(Linear(&x, 3.0f, 1.0f));
    Run(6);  // half way through the second, which starts from where the first ended
    // From 1 to 3, half way is 2. Had the second child read its start when it was created, with x
    // at 0, this would be 1.5.
    EXPECT_FLOAT_EQ(x, 2.0f);
    Run(2);
    EXPECT_EQ(x, 3.0f);
}

TEST_F(TweenSequenceTest, AChildsDelayAndAPrependedIntervalMoveItsPlace) {
    float a = 0, b = 0;
    Sequence s = Tweens::NewSequence()
                     .Append(Timed("a", &a, 0.5f).SetDelay(0.5f))
                     .Append(Timed("b", &b, 0.5f))
                     .PrependInterval(0.25f);
    // 0.25 in front, then 0.5 of delay and 0.5 of play for a, then 0.5 for b. Prepending shifts
    // the children already placed, so a starts at 0.75 and b at 1.25.
    EXPECT_FLOAT_EQ(s.Duration(), 1.75f);
    Run(7);
    EXPECT_FLOAT_EQ(started["a"], 0.75f);
    EXPECT_FLOAT_EQ(started["b"], 1.25f);
    EXPECT_FLOAT_EQ(completed["b"], 1.75f);
}

TEST_F(TweenSequenceTest, CallbacksRunOnceAtTheirTime) {
    float a = 0;
    std::vector<std::pair<std::string, float>> log;
    Tweens::NewSequence()
        .InsertCallback(0.0f,
                        [&] {
                            log.push_back({"zero", now});
                        })
        .Append(Linear(&a, 1, 1.0f))
        .AppendCallback([&] {
            log.push_back({"end", now});
        })
        .InsertCallback(0.5f, [&] {
            // Added last but run second: callbacks go by their place in time, not by the order in
            // which they were added.
            log.push_back({"half", now});
        });
    // Runs 0.5 s past the end, so a callback that repeated would show up in the log.
    Run(6);
    EXPECT_EQ(log,
              (std::vector<std::pair<std::string, float>>{{"zero", 0.25f}, {"half", 0.5f}, {"end", 1.0f}}));
}

TEST_F(TweenSequenceTest, DelayStartAndCompletionOfTheSequenceItself) {
    float a = 0;
    std::vector<std::string> log;
    Tween child = Linear(&a, 1, 0.5f).OnStart([&] { log.push_back("child start"); });
    Tweens::NewSequence()
        .Append(child)
        .SetDelay(0.5f)
        .OnStart([&] { log.push_back("start"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    Run(1);
    EXPECT_TRUE(log.empty());
    // The delay ends exactly on this frame. The sequence starts with no play time used, and its
    // first child starts with it, after the sequence's own callback.
    Run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "child start"}));
    Run(2);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "child start", "complete", "kill"}));
    EXPECT_FALSE(child.IsActive()) << "children go with their sequence";
}

TEST_F(TweenSequenceTest, ChildrenAreDrivenByTheSequenceOnly) {
    testsupport::LogCapture capture;
    float a = 0;
    // Once the tween is a child, its clock no longer counts: the fixed step below must not move
    // it, while frame steps do.
    Tween child = Linear(&a, 1, 1.0f).SetUpdate(UpdateClock::Fixed);
    Sequence s = Tweens::NewSequence().Append(child);
    EXPECT_EQ(Tweens::ActiveCount(), 1) << "the child is no longer a tween of its own";
    FixedStep(0.5f);
    EXPECT_EQ(a, 0.0f);
    Run(2);
    EXPECT_FLOAT_EQ(a, 0.5f);
    child.Complete();  // ignored: the sequence owns its time
    // Neither call may change the child, or its place and the sequence's length would no longer
    // agree. The duration check below confirms that.
    child.SetDelay(5).SetLoops(3);
    EXPECT_TRUE(capture.Contains("inside a sequence", spdlog::level::warn));
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    s.Pause();
    // The child was never paused itself; its handle reports the state of the sequence that drives
    // it.
    EXPECT_FALSE(child.IsPlaying());
    Run(4);
    EXPECT_FLOAT_EQ(a, 0.5f);
    s.Play();
    Run(2);
    EXPECT_EQ(a, 1.0f);
}

TEST_F(TweenSequenceTest, RestartLoopsRewindTheChildrenAndRerunTheCallbacks) {
    float a = 0, b = 0;
    int calls = 0, steps = 0, childCompletes = 0;
    Tweens::NewSequence()
        .Append(Linear(&a, 1, 0.5f).OnComplete([&] { ++childCompletes; }))
        .AppendCallback([&] { ++calls; })
        .Append(Linear(&b, 1, 0.5f))
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; });
    // The callback sits between the children at 0.5 s, so it has run once by now.
    Run(4);  // end of the first loop: both at their ends, then back to the start
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    Run(1);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.0f);
    // Completes 12 frames, or 3 s. There is no rewind after the last loop, so both values stay at
    // their ends.
    Run(7);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(childCompletes, 3);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenSequenceTest, AZeroLengthLoopingSequenceRunsItsCallbacksEveryLoop) {
    int calls = 0, steps = 0;
    Tweens::NewSequence().InsertCallback(0.0f, [&] { ++calls; }).SetLoops(3).OnStepComplete([&] { ++steps; });
    // The loops take no time, so a single frame has to get through all three.
    Frame();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(steps, 3);
}

TEST_F(TweenSequenceTest, AYoyoSequenceRetracesItsChildren) {
    float a = 0, b = 0;
    Tweens::NewSequence().Append(Linear(&a, 1, 0.5f)).Append(Linear(&b, 1, 0.5f)).SetLoops(2, LoopType::Yoyo);
    Run(1);
    // Kept as the expected state at 0.25 s, to be compared when the way back passes the same
    // point.
    float a1 = a, b1 = b;
    // 6 frames are 1.5 s. The way back began at 1 s, so the position is 2 - 1.5 = 0.5 s, where a
    // has ended and b has not begun.
    Run(5);  // 1.5 s: half a second into the way back, the state of 0.5 s
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    Run(1);  // the state of 0.25 s
    EXPECT_FLOAT_EQ(a, a1);
    EXPECT_FLOAT_EQ(b, b1);
    Run(1);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenSequenceTest, SequencesNest) {
    float a = 0, b = 0, c = 0;
    Sequence inner = Tweens::NewSequence().Append(Timed("b", &b, 0.5f)).Append(Timed("c", &c, 0.5f));
    Sequence outer = Tweens::NewSequence().Append(Timed("a", &a, 0.5f)).Append(inner);
    // The nested sequence counts with its full length: 0.5 + 1.0. Its children start at 0 and 0.5
    // of its own time, which is 0.5 and 1.0 on the outer timeline.
    EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
    Run(6);
    EXPECT_EQ(started, (std::map<std::string, float>{{"a", 0.25f}, {"b", 0.5f}, {"c", 1.0f}}));
    EXPECT_EQ(completed["c"], 1.5f);
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenSequenceTest, WhatCannotJoinIsRefused) {
    testsupport::LogCapture capture;
    float a = 0, b = 0, c = 0, d = 0;
    Tween ran = Linear(&a, 1, 1.0f);
    // One frame is enough to make `ran` a tween that has already run, which a sequence does not
    // accept.
    Run(1);
    Tween once = Linear(&b, 1, 1.0f);
    Sequence s = Tweens::NewSequence().Append(ran).Append(once);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f) << "only the tween that had not run joined";
    EXPECT_TRUE(capture.Contains("joins one sequence", spdlog::level::warn));

    Sequence other = Tweens::NewSequence().Append(once);  // already in `s`
    // A sequence cannot contain itself. Both appends to `other` are refused, so its length stays
    // 0.
    other.Append(other);
    EXPECT_FLOAT_EQ(other.Duration(), 0.0f);

    Sequence inner = Tweens::NewSequence().Append(Linear(&c, 1, 1.0f));
    Sequence outer = Tweens::NewSequence().Append(inner);
    inner.AppendInterval(5.0f);  // nested already: its place on the outer timeline is fixed
    EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);

    Run(1);
    // Drops the earlier warnings so that the next check can only be met by the calls that follow.
    capture.Clear();
    s.Append(Linear(&d, 1, 1.0f)).AppendInterval(2.0f);  // too late: it has started
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    EXPECT_TRUE(capture.Contains("has started", spdlog::level::warn));
    EXPECT_TRUE(ran.IsActive()) << "a refused tween keeps running on its own";
}

TEST_F(TweenSequenceTest, EndlessChildrenPlayOnceInsideASequence) {
    float a = 0;
    Sequence s = Tweens::NewSequence().Append(Linear(&a, 1, 0.5f).SetLoops(-1, LoopType::Yoyo));
    // An endless child has no finite length to place on a timeline. It counts as a single loop, so
    // the yoyo plays only its forward half and ends at 1.
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Run(2);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(a, 1.0f);
}

TEST_F(TweenSequenceTest, AZeroLengthSequenceCompletesAtTheNextUpdate) {
    float alpha = 0.3f, scale = 0.0f;
    std::vector<std::string> log;
    Tweens::NewSequence()
        .Insert(0.0f, Linear(&alpha, 1, 0.0f))
        .Insert(0.0f, Linear(&scale, 1, 0.0f))
        .OnStart([&] { log.push_back("start"); })
        .OnComplete([&] { log.push_back("complete"); });
    // Building the sequence changes nothing yet, even though it has no length. The work waits for
    // the next update.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(alpha, 0.3f);
    // A step of 0 s is enough: starting and completing need an update, not elapsed time.
    Frame(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_EQ(scale, 1.0f);
}

// A panel's show and hide: one running sequence per id; a new one first completes the old one.
TEST_F(TweenSequenceTest, KillingARunningSequenceWithCompleteFinishesItsChildren) {
    float alpha = 1.0f, scale = 1.0f;
    bool shown = true, hideEnded = false;
    const std::int64_t id = 4242;
    Tweens::NewSequence()
        .Insert(0.0f, Linear(&alpha, 0, 0.5f))
        .Insert(0.25f, Linear(&scale, 0, 0.5f))
        .SetId(id)
        .OnComplete([&] {
            hideEnded = true;
            shown = false;
        });
    // At 0.25 s alpha is half way and scale has only reached its starting place, so the kill has
    // to bring two children at different stages to their ends.
    Run(1);
    EXPECT_EQ(Tweens::Kill(id, true), 1);
    EXPECT_TRUE(hideEnded);
    EXPECT_FALSE(shown);
    EXPECT_EQ(alpha, 0.0f);
    EXPECT_EQ(scale, 0.0f);
    EXPECT_FALSE(Tweens::IsTweening(id));
    // The show that follows may reuse the id at once.
    Tweens::NewSequence().Insert(0.0f, Linear(&alpha, 1, 0.5f)).SetId(id).OnStart([&] { shown = true; });
    // The completed hide has already given up the id, so this can only be the new sequence.
    EXPECT_TRUE(Tweens::IsTweening(id));
    Run(2);
    EXPECT_TRUE(shown);
    // Rises from the 0 that the completed hide left behind, over two frames of 0.25 s.
    EXPECT_EQ(alpha, 1.0f);
}

}  // namespace
