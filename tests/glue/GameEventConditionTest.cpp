/*
 * Checks the condition tasks that answer at once whether a game event has come, instead of waiting
 * for it as the actions do. A condition subscribes when it first starts, not when its tree is
 * created, and a failed answer keeps it subscribed for the next try in the same run. Success, or
 * the completion of the tree, unsubscribes it, and what it had heard is gone with that. Most tests
 * wrap the condition in UntilSuccess to keep the tree running between answers, and read the
 * subscriber count of the event to see when it listens.
 */
#include <gtest/gtest.h>

#include "GlueFixture.h"
#include "core/GameEvents.h"

using namespace gluetest;
using game::EventList;
using game::GameEvents;
using game::GameState;

namespace {

struct PlainCondition {
    const char* task;
    void (*raise)();
    // The subscriber list of the same event that raise fires; the count checks mean nothing if a
    // row pairs two different events.
    EventList<>* event;
};

const PlainCondition PLAIN_CONDITIONS[] = {
    {"OnBonusLevelLoadedEvent", GameEvents::OnBonusLevelLoaded, &GameEvents::BonusLevelLoaded},
    {"OnDiskFlightIsTooLongEvent", GameEvents::OnDiskFlightIsTooLong, &GameEvents::DiskFlightIsTooLong},
    {"OnDiskGrabbedEvent", GameEvents::OnDiskGrabbed, &GameEvents::DiskGrabbed},
    {"OnFirstLoadEndEvent", GameEvents::OnFirstLoadEnd, &GameEvents::FirstLoadEnd},
    {"OnFirstThrowEvent", GameEvents::OnFirstThrow, &GameEvents::FirstThrow},
    {"OnTimerStarted", GameEvents::OnTimerStarted, &GameEvents::TimerStarted},
    {"OnTimerStopped", GameEvents::OnTimerStopped, &GameEvents::TimerStopped},
};

// Keeps a failed condition from ending the tree, which would also unsubscribe it: the wrapper
// reports Running on a failure and asks again on the next tick.
std::string UntilSuccessOf(const std::string& node) { return R"({"task": "UntilSuccess", "children": [)" + node + "]}"; }

class PlainEventConditions : public GlueFixture, public ::testing::WithParamInterface<PlainCondition> {};

TEST_P(PlainEventConditions, AnswerWhetherTheirEventCameSinceTheyFirstStarted) {
    const PlainCondition& c = GetParam();
    auto& tree = Tree(UntilSuccessOf(std::string(R"({"task": ")") + c.task + R"("})"));
    // Not listening before it first starts.
    c.raise();
    // The tree exists but has not started, so nobody is subscribed and the event just raised is
    // lost. An action task would already count 1 here.
    EXPECT_EQ(c.event->Count(), 0u);
    // Fails without the event, and stays subscribed for the next run.
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
    EXPECT_EQ(c.event->Count(), 1u);
    for (const PlainCondition& other : PLAIN_CONDITIONS)
        if (other.raise != c.raise) other.raise();
    // Still Running although the condition has been listening since the first tick: neither the
    // event raised before the start nor those of the other rows count.
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
    c.raise();
    EXPECT_EQ(Tick(tree), TaskStatus::Success);
    // Success of the condition and completion of the tree coincide here; the Repeat test below
    // tells the two apart.
    EXPECT_EQ(c.event->Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Events, PlainEventConditions, ::testing::ValuesIn(PLAIN_CONDITIONS),
                         [](const ::testing::TestParamInfo<PlainCondition>& p) { return std::string(p.param.task); });

// Repeat keeps the tree from completing, so a drop in the count can only come from the condition
// itself. The status is Running on each tick whatever the condition answered, which is why the
// count is checked instead.
TEST_F(GlueFixture, AConditionThatSucceededListensAfreshAndTheTreesCompletionUnsubscribesIt) {
    // Within one run: success unsubscribes; the next start subscribes again and has heard nothing.
    auto& tree = Tree(R"({"task": "Repeat", "fields": {"repeatForever": true}, "children": [
        {"task": "Inverter", "children": [{"task": "OnDiskGrabbedEvent"}]}]})");
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
    GameEvents::OnDiskGrabbed();
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
    EXPECT_EQ(GameEvents::DiskGrabbed.Count(), 0u);
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
    // A count of 1 also shows that the earlier event was forgotten: had the condition still known
    // it, it would have succeeded and unsubscribed again, leaving 0.
    EXPECT_EQ(GameEvents::DiskGrabbed.Count(), 1u);

    // A tree that completes with a failed condition leaves nothing subscribed.
    auto& once = Tree(R"({"task": "OnFirstThrowEvent"})");
    EXPECT_EQ(Tick(once), TaskStatus::Failure);
    EXPECT_EQ(GameEvents::FirstThrow.Count(), 0u);
    // Reaches no subscriber, as the failed run has ended; the next tick starts afresh and fails
    // again.
    GameEvents::OnFirstThrow();
    EXPECT_EQ(Tick(once), TaskStatus::Failure);
}

struct TypedCondition {
    const char* what;
    const char* node;
    std::function<void()> raise;
    TaskStatus expected;  // of UntilSuccess over the condition, on the tick after the raise
};

class TypedEventConditions : public GlueFixture, public ::testing::WithParamInterface<TypedCondition> {};

TEST_P(TypedEventConditions, MatchTheEventsValueAsTheActionsDo) {
    const TypedCondition& c = GetParam();
    auto& tree = Tree(UntilSuccessOf(c.node));
    // This tick is needed before the raise, because it starts the condition and thereby subscribes
    // it.
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
    c.raise();
    EXPECT_EQ(Tick(tree), c.expected);
}

// The unnamed namespace keeps this helper local, so the action tests can have one of the same
// name.
auto State(GameState s) {
    return [s] { GameEvents::OnGameStateChange(s); };
}

// A mismatch shows as Running, since UntilSuccess hides the Failure of the condition. For the set,
// onStates 3 accepts Halted and refuses WinLevel.
INSTANTIATE_TEST_SUITE_P(
    Events, TypedEventConditions,
    ::testing::Values(
        TypedCondition{"state", R"({"task": "OnGameStateEvent", "fields": {"onState": 8}})", State(GameState::Loose),
                       TaskStatus::Success},
        TypedCondition{"another state", R"({"task": "OnGameStateEvent", "fields": {"onState": 8}})",
                       State(GameState::WinLevel), TaskStatus::Running},
        TypedCondition{"a state passed through",
                       R"({"task": "OnGameStateEvent", "fields": {"onState": 8}})",
                       [] {
                           // Loose would match the 8, but Halted replaces it before the tick, so
                           // the condition fails.
                           GameEvents::OnGameStateChange(GameState::Loose);
                           GameEvents::OnGameStateChange(GameState::Halted);
                       },
                       TaskStatus::Running},
        TypedCondition{"set of states", R"({"task": "OnGameStateCombinedEvent", "fields": {"onStates": 3}})",
                       State(GameState::Halted), TaskStatus::Success},
        TypedCondition{"outside the set", R"({"task": "OnGameStateCombinedEvent", "fields": {"onStates": 3}})",
                       State(GameState::WinLevel), TaskStatus::Running},
        TypedCondition{"level ending", R"({"task": "OnLevelEndEvent", "fields": {"levelEndType": 5}})",
                       [] { GameEvents::OnLevelEnd(game::LevelEndType::Loose); }, TaskStatus::Success},
        TypedCondition{"another level ending", R"({"task": "OnLevelEndEvent", "fields": {"levelEndType": 5}})",
                       [] { GameEvents::OnLevelEnd(game::LevelEndType::Boss); }, TaskStatus::Running},
        TypedCondition{"level type", R"({"task": "OnLevelReadyEvent", "fields": {"levelType": 1}})",
                       [] { GameEvents::OnLevelReady(game::LevelType::Coins); }, TaskStatus::Success},
        TypedCondition{"another level type", R"({"task": "OnLevelReadyEvent", "fields": {"levelType": 1}})",
                       [] { GameEvents::OnLevelReady(game::LevelType::Boss); }, TaskStatus::Running}),
    [](const ::testing::TestParamInfo<TypedCondition>& p) { return "case" + std::to_string(p.index); });

}  // namespace
