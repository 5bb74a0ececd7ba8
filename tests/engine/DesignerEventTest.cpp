/*
 * Checks the two groups of callbacks an event keeps, bound ones and listeners added by code: their
 * order in an Invoke, what RemoveAllListeners spares, and removal while an Invoke is running. The
 * last test ties a listener to a scope and lets first the scope, then the event's owner, end
 * before the other. Callbacks write to locals captured by reference, so the totals show which of
 * them ran.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/DesignerEvent.h"

using namespace engine;

namespace {

TEST(DesignerEventTest, BoundCallbacksRunFirstThenCodeAddedInOrder) {
    std::vector<std::string> log;
    DesignerEvent<int> ev;
    ev.AddListener([&](int v) { log.push_back("code1:" + std::to_string(v)); });
    ev.AddBound([&](int v) { log.push_back("bound:" + std::to_string(v)); });
    ev.AddListener([&](int v) { log.push_back("code2:" + std::to_string(v)); });
    ev.Invoke(7);
    EXPECT_EQ(log, (std::vector<std::string>{"bound:7", "code1:7", "code2:7"}));
}

TEST(DesignerEventTest, RemoveAllListenersKeepsTheBoundOnes) {
    int bound = 0, code = 0;
    DesignerEvent<> ev;
    ev.AddBound([&] { ++bound; });
    ev.AddListener([&] { ++code; });
    ev.RemoveAllListeners();
    ev.Invoke();
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ev.BoundCount(), 1u);
}

TEST(DesignerEventTest, AListenerRemovingItselfDoesNotDisturbTheInvoke) {
    DesignerEvent<> ev;
    int once = 0, other = 0;
    // Declared ahead of the listener and captured by reference, because the lambda needs the id
    // that AddListener returns only after the lambda has been made.
    ListenerId id = 0;
    id = ev.AddListener([&] {
        ++once;
        ev.RemoveListener(id);
    });
    ev.AddListener([&] { ++other; });
    ev.Invoke();
    ev.Invoke();
    EXPECT_EQ(once, 1);
    // The listener after the removed one is neither skipped in the first Invoke nor lost for the
    // second.
    EXPECT_EQ(other, 2);
    EXPECT_FALSE(ev.RemoveListener(id));
}

// An object that owns an event, as a component does.
struct Owner : Object {
    DesignerEvent<int> changed;
};

TEST(DesignerEventTest, AScopedListenerGoesWithItsScopeUnlessTheEventWentFirst) {
    auto owner = std::make_unique<Owner>();
    int seen = 0;
    {
        ScopedListener<int> outer;
        {
            ScopedListener<int> inner(*owner, owner->changed, [&seen](int v) { seen += v; });
            owner->changed.Invoke(1);
            outer = std::move(inner);  // handed on: the inner scope's end leaves it in place
        }
        owner->changed.Invoke(2);
        EXPECT_TRUE(outer.IsListening());
    }
    owner->changed.Invoke(4);
    // 1 + 2: the 4 is sent after the outer scope has ended and reaches nobody.
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(owner->changed.ListenerCount(), 0u);

    // The owner goes while the guard still lives: the guard lets the gone event be.
    ScopedListener<int> late(*owner, owner->changed, [&seen](int v) { seen += v; });
    owner->ExpireLife();
    owner.reset();
    EXPECT_FALSE(late.IsListening());
    late.Reset();
}

}  // namespace
