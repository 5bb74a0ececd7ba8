/*
 * Exercises one-shot actions on a DesignerEvent: an action added with AddDisposableAction runs on
 * the next Invoke and is then dropped, while bound callbacks stay attached. An action may have an
 * identity, either an explicit ActionKey or an object paired with a member function, and that
 * identity is refused across events while it is pending. Running the action, clearing the event's
 * listeners or destroying the event makes the key free again. The tests share one pending count,
 * which must be back at its starting value when a test ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/DesignerEvent.h"
#include "engine/SceneObject.h"
#include "support/EngineFixture.h"
#include "util/DesignerEventExtensions.h"

using engine::DesignerEvent;
using game::ActionKey;
namespace dee = game::DesignerEventExtensions;

namespace {

// A plain struct, not an engine::Component, so member handlers are also tried on an object the
// engine does not manage.
struct Screen {
    int closed = 0;
    void OnClose() { ++closed; }
};

class DesignerEventExtensionsTest : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        // By now the test body has returned and its local events are destroyed, so an entry still
        // counted here belongs to an event that no longer exists.
        EXPECT_EQ(dee::PendingCount(), pendingBefore) << "a one-shot entry outlived its event";
        EngineFixture::TearDown();
    }
    // Initialised during construction, before the test body, so the check compares against
    // whatever was already pending and does not assume zero.
    std::size_t pendingBefore = dee::PendingCount();
    // Only the address is used. Each test that builds a key pairs it with a different number, so
    // the keys of two tests cannot collide.
    int tagOwner = 0;
};

TEST_F(DesignerEventExtensionsTest, RunsOnceOnTheNextInvocation) {
    DesignerEvent<> hideEnd;
    int bound = 0, calls = 0;
    hideEnd.AddBound([&] { ++bound; });
    dee::AddDisposableAction(hideEnd, [&] { ++calls; });
    // Two callbacks are attached but the count is 1: the bound one is not included.
    EXPECT_EQ(hideEnd.ListenerCount(), 1u);
    hideEnd.Invoke();
    hideEnd.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bound, 2);  // bound callbacks are left alone
    EXPECT_EQ(hideEnd.ListenerCount(), 0u);
}

TEST_F(DesignerEventExtensionsTest, APendingActionIsRefusedUntilItHasRun) {
    DesignerEvent<> hideEnd, other;
    int calls = 0;
    ActionKey key = ActionKey::Of(&tagOwner, 1);
    dee::AddDisposableAction(hideEnd, key, [&] { ++calls; });
    EXPECT_TRUE(dee::IsPending(key));
    EXPECT_THROW(dee::AddDisposableAction(hideEnd, key, [&] { calls += 100; }), std::invalid_argument);
    // Pending is judged by the key alone, so a second event refuses it as well. Had either refused
    // lambda been kept, its 100 would show up in calls.
    EXPECT_THROW(dee::AddDisposableAction(other, key, [&] { calls += 100; }), std::invalid_argument);
    EXPECT_EQ(hideEnd.ListenerCount(), 1u);
    EXPECT_EQ(other.ListenerCount(), 0u);

    hideEnd.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(dee::IsPending(key));
    dee::AddDisposableAction(other, key, [&] { calls += 10; });  // free again once it has run
    other.Invoke();
    EXPECT_EQ(calls, 11);
}

TEST_F(DesignerEventExtensionsTest, MemberHandlersAreKnownByObjectAndMethod) {
    DesignerEvent<> hideEnd;
    Screen a, b;
    dee::AddDisposableAction(hideEnd, &a, &Screen::OnClose);
    EXPECT_THROW(dee::AddDisposableAction(hideEnd, &a, &Screen::OnClose), std::invalid_argument);
    // The same method on another object is a different identity, so this one is accepted while the
    // first is still pending.
    dee::AddDisposableAction(hideEnd, &b, &Screen::OnClose);
    hideEnd.Invoke();
    hideEnd.Invoke();
    EXPECT_EQ(a.closed, 1);
    EXPECT_EQ(b.closed, 1);
}

TEST_F(DesignerEventExtensionsTest, ActionsWithoutAKeyAreNeverRefusedAndEmptyOnesIgnored) {
    DesignerEvent<> hideEnd;
    int calls = 0;
    auto action = [&] { ++calls; };
    dee::AddDisposableAction(hideEnd, action);
    // The same lambda again: without a key there is nothing to compare, so both copies are kept
    // and both run.
    dee::AddDisposableAction(hideEnd, action);
    dee::AddDisposableAction(hideEnd, std::function<void()>{});
    // A null object is treated like an empty function: nothing is added and nothing is thrown,
    // which leaves the count at 2.
    dee::AddDisposableAction(hideEnd, static_cast<Screen*>(nullptr), &Screen::OnClose);
    EXPECT_EQ(hideEnd.ListenerCount(), 2u);
    hideEnd.Invoke();
    EXPECT_EQ(calls, 2);
}

TEST_F(DesignerEventExtensionsTest, AnEventThatDiesFirstDoesNotBlockTheActionForever) {
    ActionKey key = ActionKey::Of(&tagOwner, 2);
    int calls = 0;
    auto panelEvent = std::make_unique<DesignerEvent<>>();
    dee::AddDisposableAction(*panelEvent, key, [&] { ++calls; });
    panelEvent.reset();  // the panel went away before hiding
    EXPECT_FALSE(dee::IsPending(key));

    DesignerEvent<> next;
    dee::AddDisposableAction(next, key, [&] { ++calls; });
    next.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST_F(DesignerEventExtensionsTest, RemovingTheEventsListenersReleasesTheAction) {
    DesignerEvent<> hideEnd;
    ActionKey key = ActionKey::Of(&tagOwner, 3);
    int calls = 0;
    dee::AddDisposableAction(hideEnd, key, [&] { ++calls; });
    // Removal must free the key as well as drop the listener, otherwise the key would stay refused
    // with no action left to run.
    hideEnd.RemoveAllListeners();
    EXPECT_FALSE(dee::IsPending(key));
    hideEnd.Invoke();
    EXPECT_EQ(calls, 0);
}

TEST_F(DesignerEventExtensionsTest, AFailingActionStillRunsOnlyOnce) {
    DesignerEvent<> hideEnd;
    ActionKey key = ActionKey::Of(&tagOwner, 4);
    int calls = 0;
    dee::AddDisposableAction(hideEnd, key, [&] {
        ++calls;
        throw std::runtime_error("boom");
    });
    hideEnd.Invoke();  // the failure is logged by the event, not thrown to its invoker
    hideEnd.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(dee::IsPending(key));
}

TEST_F(DesignerEventExtensionsTest, AnActionMayAddItselfForTheNextInvocation) {
    DesignerEvent<> tick;
    ActionKey key = ActionKey::Of(&tagOwner, 5);
    int calls = 0;
    std::function<void()> again = [&] {
        // The key has to be free before the action runs, or this nested add would be refused.
        // Invocations 1 and 2 add the action again, the third brings calls to 3 and adds nothing,
        // and the last two find nothing to run.
        if (++calls < 3) dee::AddDisposableAction(tick, key, again);
    };
    dee::AddDisposableAction(tick, key, again);
    for (int i = 0; i < 5; ++i) tick.Invoke();
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(dee::IsPending(key));
}

struct Page : engine::Component {
    int refreshed = 0;
    void Refresh() { ++refreshed; }
};

TEST_F(DesignerEventExtensionsTest, AHandlerOnADestroyedObjectIsSkipped) {
    DesignerEvent<> hideEnd;
    engine::SceneObject* object = engine::SceneObject::Create("Page");
    Page* page = object->AddComponent<Page>();
    Page* survivor = engine::SceneObject::Create("Other")->AddComponent<Page>();
    dee::AddDisposableAction(hideEnd, page, &Page::Refresh);
    // Added after the handler that will be skipped, to show that a skip does not stop the
    // remaining actions.
    dee::AddDisposableAction(hideEnd, survivor, &Page::Refresh);
    engine::DestroyImmediate(object);
    hideEnd.Invoke();  // the page's memory is still there until the frame ends, but it is gone
    EXPECT_EQ(page->refreshed, 0);
    EXPECT_EQ(survivor->refreshed, 1);
}

}  // namespace
