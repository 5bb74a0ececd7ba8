/*
 * Checks what ends a tween early: kills by id, handle or link, kills of everything, and the death
 * of a linked object, both between frames and from inside callbacks. Logged and Bound build linear
 * tweens that append to a shared `log`, and the tests compare its exact contents to prove which
 * callbacks ran, in what order and how often. Ending with completion writes the end value and logs
 * completion before kill, a plain kill logs only the kill, and a dead link or a Reset logs
 * nothing. Tests that run several cases must reset the manager and clear the log between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/tween/Tween.h"

using namespace engine;
using tweentest::Target;

namespace {

class TweenKillTest : public tweentest::TweenFixture {
protected:
    // A linear tween of `field` to 1 over 1 s that logs its completion and kill under `name`.
    Tween Logged(const std::string& name, float* field, float duration = 1.0f) {
        return Tweens::To(field, 1.0f, duration)
            .SetEase(Ease::Linear)
            .OnComplete([this, name] { log.push_back(name + " complete"); })
            .OnKill([this, name] { log.push_back(name + " kill"); });
    }
    // Written by callbacks that capture `this`. The fixture's TearDown resets the manager before
    // this member is destroyed.
    std::vector<std::string> log;
};

TEST_F(TweenKillTest, KillByIdWithAndWithoutComplete) {
    struct Case {
        bool complete;
        float expected;
        std::vector<std::string> log;
    };
    // One frame of 0.25 s takes a linear 1 s tween to 0.25. A plain kill leaves the value there,
    // while completing moves it to 1 first.
    const Case cases[] = {
        {true, 1.0f, {"t complete", "t kill"}},
        {false, 0.25f, {"t kill"}},
    };
    for (const Case& c : cases) {
        Tweens::Reset();
        log.clear();
        float v = 0, w = 0;
        Logged("t", &v).SetId("fade");
        Logged("u", &w).SetId(7);  // another id is left alone
        Frame();
        EXPECT_EQ(Tweens::Kill("fade", c.complete), 1);
        EXPECT_EQ(v, c.expected);
        // Compared before the frames below, in which "u" finishes and adds its own lines to the
        // log.
        EXPECT_EQ(log, c.log);
        Frames(4);
        EXPECT_EQ(v, c.expected) << "killed tweens never write again";
        EXPECT_EQ(w, 1.0f);
    }
}

TEST_F(TweenKillTest, IdsMatchTheirOwnKindOnlyAndEveryCarrier) {
    float a = 0, b = 0, c = 0;
    Logged("a", &a).SetId(5);
    Logged("b", &b).SetId("5");
    Logged("c", &c).SetId(5).SetDelay(10.0f);  // still in its delay
    EXPECT_TRUE(Tweens::IsTweening(5));
    // Counts "a" and "c" but not "b", whose id is the string "5". The delay does not protect "c":
    // completing takes it straight to its end value.
    EXPECT_EQ(Tweens::Complete(std::int64_t{5}), 2);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(Tweens::IsTweening(5));
    EXPECT_TRUE(Tweens::IsTweening("5"));
    // Completed tweens have already been removed, so nothing carries the number 5 any more.
    EXPECT_EQ(Tweens::Kill(5), 0);
    EXPECT_EQ(Tweens::Complete("5"), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenKillTest, KillingOthersByIdFromInsideACallback) {
    struct Case {
        bool complete;
        float laterValue;
    };
    for (Case c : {Case{false, 0.0f}, Case{true, 1.0f}}) {
        Tweens::Reset();
        log.clear();
        float first = 0, later = 0, earlier = 0;
        int laterUpdates = 0;
        // The order of creation matters here because tweens update in that order. When "first"
        // runs its callback, "earlier" has had this frame's step and "later" has not, hence 0.25
        // against 0 after a plain kill.
        Logged("earlier", &earlier).SetId("earlier");
        Logged("first", &first).OnUpdate([&] {
            Tweens::Kill("later", c.complete);
            Tweens::Kill("earlier", c.complete);
        });
        Logged("later", &later).SetId("later").OnUpdate([&] { ++laterUpdates; });
        Frame();
        EXPECT_EQ(later, c.laterValue);
        EXPECT_EQ(laterUpdates, c.complete ? 1 : 0) << "completing runs its last update";
        EXPECT_EQ(earlier, c.complete ? 1.0f : 0.25f);
        EXPECT_FLOAT_EQ(first, 0.25f);
        // The callback of "first" repeats its kills in these frames. The ids no longer match
        // anything, so the update count must stay as it was.
        Frames(4);
        EXPECT_EQ(laterUpdates, c.complete ? 1 : 0);
        EXPECT_EQ(first, 1.0f);
    }
}

TEST_F(TweenKillTest, ATweenKillingItselfInOnUpdate) {
    float v = 0, w = 0;
    Tween self = Logged("self", &v);
    // The callback refers to the local handle `self`, which therefore has to outlive the tween.
    self.OnUpdate([&] { self.Kill(); });
    Logged("byId", &w).SetId("me").OnUpdate([] { Tweens::Kill("me"); });
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"self kill", "byId kill"}));
    EXPECT_FALSE(self.IsActive());
    Frames(4);
    // The value is written before OnUpdate runs, so the step of the killing frame stays and
    // nothing is added later.
    EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_FLOAT_EQ(w, 0.25f);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TweenKillTest, ATweenCompletingItselfFromItsCallbacksCompletesOnce) {
    float a = 0, b = 0, c = 0;
    Tween ta = Logged("a", &a);
    ta.OnUpdate([&] { ta.Complete(); });
    // The duration equals one frame, so this tween completes by itself in the first update. The
    // new OnComplete replaces the one set by Logged, which is why it logs the line again.
    Logged("b", &b, 0.25f).SetId("b").OnComplete([&] {
        log.push_back("b complete");
        Tweens::Kill("b", true);  // already completing: just discarded
        Tweens::Complete("b");
    });
    Tween tc = Logged("c", &c);
    // Here the completion is requested at the start, when no time has been played through yet.
    tc.OnStart([&] { tc.Kill(true); });
    Frame();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a complete", "a kill", "b complete", "b kill", "c complete",
                                             "c kill"}));
    Frames(4);
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(TweenKillTest, AChildCompletingItsOwnSequenceFromItsCallback) {
    float a = 0, b = 0;
    int sequenceCompletes = 0, firstCompletes = 0;
    Tweens::NewSequence()
        .Append(Tweens::To(&a, 1.0f, 0.5f).OnComplete([&] {
            ++firstCompletes;
            // Runs inside the sequence's own update, at 0.5 s. The sequence has to finish `b`,
            // whose turn has not come, without completing the first child or itself a second time.
            Tweens::Kill("panel", true);
        }))
        .Append(Tweens::To(&b, 1.0f, 0.5f))
        .SetId("panel")
        .OnComplete([&] { ++sequenceCompletes; });
    Frames(2);
    EXPECT_EQ(firstCompletes, 1);
    EXPECT_EQ(sequenceCompletes, 1);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Frames(4);
    EXPECT_EQ(sequenceCompletes, 1);
}

TEST_F(TweenKillTest, KillAllAndResetFromInsideCallbacks) {
    float a = 0, b = 0, c = 0;
    // Ends every tween, including the one whose callback is running and "b", which has not been
    // updated yet in this frame.
    Logged("a", &a).OnUpdate([] { Tweens::KillAll(true); });
    Logged("b", &b);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a complete", "a kill", "b complete", "b kill"}));
    EXPECT_EQ(Tweens::ActiveCount(), 0);

    log.clear();
    // Reset drops the tweens without completing or killing them, so neither "c" nor "d" may log
    // anything.
    Logged("c", &c).OnUpdate([] { Tweens::Reset(); });
    Logged("d", &a);
    Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenKillTest, HandleKillAndComplete) {
    float a = 0, b = 0;
    Tween ta = Logged("a", &a);
    Tween tb = Logged("b", &b);
    Frame();
    ta.Kill(true);
    tb.Kill();
    EXPECT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"a complete", "a kill", "b kill"}));
}

TEST_F(TweenKillTest, ManyTweensKillingAndCreatingEachOtherStayConsistent) {
    // The tweens keep pointers into this vector, so it must not grow while they run.
    std::vector<float> values(64, 0.0f);
    int completes = 0;
    for (int i = 0; i < 64; ++i) {
        Tweens::To(&values[i], 1.0f, 0.25f * static_cast<float>(1 + i % 5))
            .SetId(i)
            .OnUpdate([i, &values] {
                // 7 and 64 share no factor, so the 64 callbacks aim at 64 different ids. For
                // example, tween 0 completes id 3 and tween 1 kills id 10 without completing it.
                Tweens::Kill((i * 7 + 3) % 64, i % 2 == 0);
                // The new tween shares both value and id with the neighbour, so one id can have
                // several carriers. It has no OnUpdate, so it creates no further tweens and the
                // run can end.
                Tweens::To(&values[(i + 1) % 64], 2.0f, 0.5f).SetId((i + 1) % 64);
            })
            .OnComplete([&] { ++completes; });
    }
    // The cap of 40 frames turns a run that never settles into a finished test instead of a hang.
    for (int frame = 0; frame < 40 && Tweens::ActiveCount() > 0; ++frame) Frame();
    EXPECT_GT(completes, 0);
    // 2 is the highest end value in use, so a tween running past its end would show up here.
    for (float v : values) EXPECT_LE(v, 2.0f);
}

// ---------------------------------------------------------------------------------------------
// Links

class TweenLinkTest : public TweenKillTest {
protected:
    // A tween of the target's value whose setter notes writes made after the target's death.
    Tween Bound(Target& target, float duration = 1.0f) {
        return Tweens::To([&target] { return target.value; },
                          [this, &target](float v) {
                              if (!alive) ++writesAfterDeath;
                              target.value = v;
                          },
                          1.0f, duration)
            .SetEase(Ease::Linear)
            .SetLink(target)
            .OnUpdate([this] { ++updates; })
            .OnComplete([this] { log.push_back("complete"); })
            .OnKill([this] { log.push_back("kill"); });
    }
    void Destroy(Target& target) {
        // Cleared before the life ends, so that a write made during ExpireLife would be counted
        // too. The target itself is still a valid local, so a late write is noted instead of
        // hitting freed memory.
        alive = false;
        target.ExpireLife();
    }
    // One flag serves the whole fixture, not each target: after any Destroy, a write to another
    // bound target is counted as well.
    bool alive = true;
    int writesAfterDeath = 0;
    int updates = 0;
};

TEST_F(TweenLinkTest, ADestroyedLinkKillsTheTweenSilently) {
    Target target;
    Tween t = Bound(target);
    Frame();
    Destroy(target);
    EXPECT_FALSE(t.IsActive()) << "reads gone as soon as the object is";
    Frame();
    Frames(8);
    EXPECT_EQ(writesAfterDeath, 0);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenLinkTest, KillingOrCompletingALostTweenRunsNothing) {
    Target target;
    Bound(target).SetId("x");
    Tween byHandle = Bound(target);
    Frame();
    Destroy(target);
    EXPECT_FALSE(Tweens::IsTweening("x"));
    EXPECT_EQ(Tweens::Kill("x", true), 0);
    byHandle.Kill(true);
    byHandle.Complete();
    EXPECT_EQ(writesAfterDeath, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenLinkTest, DestroyedEarlierInTheSameUpdateOrDuringTheDelay) {
    Target first, second;
    // Created first, so its callback destroys `first` just before the tween bound to it would make
    // its first write in the same frame.
    Tweens::Wait(1.0f).OnUpdate([&] { Destroy(first); });
    Bound(first);
    Bound(second).SetDelay(0.5f);
    Frame();
    EXPECT_EQ(writesAfterDeath, 0);
    EXPECT_EQ(updates, 0);
    // Only 0.25 s of the 0.5 s delay has passed, so this tween loses its object before it ever
    // starts.
    Destroy(second);
    Frames(4);
    EXPECT_EQ(writesAfterDeath, 0);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenLinkTest, DestroyedByItsOwnCallbackStopsBeforeTheRest) {
    Target target;
    // One frame covers the whole duration, so completion would come right after this callback. It
    // replaces the counter set by Bound, hence no check of `updates`.
    Bound(target, 0.25f).OnUpdate([&] { Destroy(target); });
    Frame();
    EXPECT_TRUE(log.empty()) << "no completion for a tween whose object died in its update";
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenLinkTest, LinksInsideAndOnSequences) {
    Target child, owner;
    float other = 0;
    Tweens::NewSequence().Append(Bound(child)).Join(Tweens::To(&other, 1.0f, 1.0f).SetEase(Ease::Linear));
    Frame();
    // The link belongs to the child alone, so only that child stops. The joined tween still
    // reaches 1 after four frames in all.
    Destroy(child);
    Frames(3);
    EXPECT_EQ(writesAfterDeath, 0);
    EXPECT_EQ(other, 1.0f) << "the rest of the sequence plays on";

    Tweens::Reset();
    log.clear();
    alive = true;
    bool sequenceCalled = false;
    float mine = 0;
    Tweens::NewSequence()
        .Append(Tweens::To(&mine, 1.0f, 1.0f).SetEase(Ease::Linear))
        .SetLink(owner)
        .OnComplete([&] { sequenceCalled = true; })
        .OnKill([&] { sequenceCalled = true; });
    Frame();
    // This time the link is on the sequence, so its unlinked child stops with it, at 0.25.
    owner.ExpireLife();
    Frames(4);
    EXPECT_FLOAT_EQ(mine, 0.25f);
    EXPECT_FALSE(sequenceCalled);
}

TEST_F(TweenLinkTest, KillByLink) {
    Target a, b;
    Bound(a);
    Bound(a).SetDelay(1.0f);
    Bound(b);
    Frame();
    // Both tweens of `a` are found, including the one still in its delay, and each logs its
    // completion and kill before the next is handled.
    EXPECT_EQ(Tweens::KillByLink(a, true), 2);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill", "complete", "kill"}));
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    EXPECT_EQ(Tweens::KillByLink(b), 1);
    EXPECT_FLOAT_EQ(b.value, 0.25f);
}

}  // namespace
