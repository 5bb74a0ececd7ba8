/*
 * Fixes the rules of the game's event bus: who is called, in what order, and what happens when
 * listeners change or fail during a raise. Listeners subscribe with an object and its method, or
 * with a key and a lambda, and the On functions raise the events. The events are shared by the
 * whole program, so the fixture empties them after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/GameEvents.h"

using namespace game;

namespace {

struct Recorder {
    std::vector<int> calls;
    int id = 0;
    // Packs the value and the recorder's id into one number: value 3 for id 1 gives 31.
    void OnValue(int v) { calls.push_back(v * 10 + id); }
};

class GameEventsTest : public ::testing::Test {
protected:
    // Listeners point to locals of the test, which are gone by the time another test raises the
    // same event.
    void TearDown() override { GameEvents::ClearAllListeners(); }
};

TEST_F(GameEventsTest, RaisesInSubscriptionOrderWithPayload) {
    std::vector<int> order;
    Recorder a{order, 1}, b{order, 2};
    GameEvents::DiskThrow.Subscribe(&a, &Recorder::OnValue);
    GameEvents::DiskThrow.Subscribe(&b, &Recorder::OnValue);
    GameEvents::OnDiskThrow(3);
    EXPECT_EQ(a.calls, std::vector<int>{31});
    EXPECT_EQ(b.calls, std::vector<int>{32});
}

// The count goes from 2 to 3, not 4, because one of the two subscriptions was removed in between.
TEST_F(GameEventsTest, DuplicateSubscriptionsCallTwiceAndUnsubscribeRemovesTheLatest) {
    Recorder a;
    GameEvents::CoinChange.Subscribe(&a, &Recorder::OnValue);
    GameEvents::CoinChange.Subscribe(&a, &Recorder::OnValue);
    GameEvents::OnCoinChange(1);
    EXPECT_EQ(a.calls.size(), 2u);
    GameEvents::CoinChange.Unsubscribe(&a, &Recorder::OnValue);
    GameEvents::OnCoinChange(1);
    EXPECT_EQ(a.calls.size(), 3u);
    GameEvents::CoinChange.Unsubscribe(&a, &Recorder::OnValue);
    GameEvents::CoinChange.Unsubscribe(&a, &Recorder::OnValue);  // absent: nothing happens
    GameEvents::OnCoinChange(1);
    EXPECT_EQ(a.calls.size(), 3u);
}

TEST_F(GameEventsTest, UnsubscribingInsideARaiseDoesNotStopTheOthers) {
    int second = 0;
    struct SelfRemover {
        int calls = 0;
        void Handle() {
            ++calls;
            GameEvents::DiskGrabbed.Unsubscribe(this, &SelfRemover::Handle);
        }
    } remover;
    GameEvents::DiskGrabbed.Subscribe(&remover, &SelfRemover::Handle);
    GameEvents::DiskGrabbed.Subscribe(CallbackKey::Make(&second, &second), [&] { ++second; });
    GameEvents::OnDiskGrabbed();
    GameEvents::OnDiskGrabbed();
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(second, 2);
}

// The second raise calls the listener added by the first and adds another one, which waits in its
// turn, so late is 1 and not 2.
TEST_F(GameEventsTest, ListenerAddedDuringARaiseWaitsForTheNextRaise) {
    int late = 0;
    GameEvents::StartEvent.Subscribe(CallbackKey::Make(&late, 1), [&] {
        GameEvents::StartEvent.Subscribe(CallbackKey::Make(&late, 2), [&] { ++late; });
    });
    GameEvents::OnStart();
    EXPECT_EQ(late, 0);
    GameEvents::OnStart();
    EXPECT_EQ(late, 1);
}

// The exception reaches whoever raised the event, and listeners further down the order are
// skipped.
TEST_F(GameEventsTest, AFailingCallbackStopsTheRaise) {
    int after = 0;
    GameEvents::LoadEnd.Subscribe(CallbackKey::Make(&after, 1), [] { throw std::runtime_error("boom"); });
    GameEvents::LoadEnd.Subscribe(CallbackKey::Make(&after, 2), [&] { ++after; });
    EXPECT_THROW(GameEvents::OnLoadEnd(), std::runtime_error);
    EXPECT_EQ(after, 0);
}

TEST_F(GameEventsTest, RaisingWithoutListenersDoesNothing) { EXPECT_NO_THROW(GameEvents::OnBossIsDead()); }

TEST(GameStatesTest, CombinedSetMatchesItsMembers) {
    auto set = GameStateCombined::WinLevel | GameStateCombined::Loose;
    // WinLevel is 4 and Loose is 8, so their union is 12.
    EXPECT_EQ(static_cast<int>(set), 12);
    EXPECT_TRUE(Contains(set, GameState::WinLevel));
    EXPECT_TRUE(Contains(set, GameState::Loose));
    EXPECT_FALSE(Contains(set, GameState::Halted));
    EXPECT_FALSE(Contains(set, GameState::WaitInput));
}

}  // namespace
