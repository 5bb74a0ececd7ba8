/*
 * Checks the tree tasks that wait for a game event, raising real events on the bus between ticks
 * of a tree that holds a single task. Such a task stays Running until its event has come and
 * succeeds on the next tick. It subscribes when its tree is created, so an event raised while the
 * tree is idle counts for the next run, and it stays subscribed until the tree is destroyed. Tasks
 * with a setting compare it with the latest value raised. One table feeds the events without a
 * value, another the events that carry one.
 */
#include <gtest/gtest.h>

#include "GlueFixture.h"
#include "core/GameEvents.h"

using namespace gluetest;
using game::GameEvents;
using game::GameState;

namespace {

struct PlainAction {
    const char* task;
    // A plain function pointer, so that rows can be compared with !=, which two std::function
    // objects do not offer.
    void (*raise)();
};

// Serves both as the parameter list and as the set of foreign events a task must ignore, so a new
// row extends both checks.
const PlainAction PLAIN_ACTIONS[] = {
    {"BonusLevelLoadedEvent", GameEvents::OnBonusLevelLoaded},
    {"DiskFlightIsTooLongEvent", GameEvents::OnDiskFlightIsTooLong},
    {"DiskGrabbedEvent", GameEvents::OnDiskGrabbed},
    {"EnableSkipLevelEvent", GameEvents::OnEnableSkipLevel},
    {"FirstLoadEndEvent", GameEvents::OnFirstLoadEnd},
    {"FirstThrowEvent", GameEvents::OnFirstThrow},
    {"TimerStarted", GameEvents::OnTimerStarted},
    {"TimerStopped", GameEvents::OnTimerStopped},
};

class PlainEventActions : public GlueFixture, public ::testing::WithParamInterface<PlainAction> {};

TEST_P(PlainEventActions, WaitForTheirOwnEventAndRememberOneThatCameWhileIdle) {
    const PlainAction& a = GetParam();
    auto& tree = Tree(std::string(R"({"task": ")") + a.task + R"("})");
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
    // Every other event of the table leaves it waiting.
    for (const PlainAction& other : PLAIN_ACTIONS)
        if (other.raise != a.raise) other.raise();
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
    a.raise();
    EXPECT_EQ(Tick(tree), TaskStatus::Success);
    // The tree is complete; an event now is kept for the next run, and used up by it.
    a.raise();
    // Tick starts the completed tree again and the kept event ends that second run at once; the
    // tick after it starts a third run, which finds nothing left and waits.
    EXPECT_EQ(Tick(tree), TaskStatus::Success);
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
}

// The task names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Events, PlainEventActions, ::testing::ValuesIn(PLAIN_ACTIONS),
                         [](const ::testing::TestParamInfo<PlainAction>& p) { return std::string(p.param.task); });

struct TypedAction {
    const char* what;
    const char* node;
    std::function<void()> raise;  // what happens before the tick
    TaskStatus expected;
};

class TypedEventActions : public GlueFixture, public ::testing::WithParamInterface<TypedAction> {};

TEST_P(TypedEventActions, SucceedOnlyWhenTheLatestValueMatches) {
    const TypedAction& c = GetParam();
    auto& tree = Tree(c.node);
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
    c.raise();
    EXPECT_EQ(Tick(tree), c.expected);
}

// Captures the state by value because the lambda runs in the test body, after this call has
// returned.
auto State(GameState s) {
    return [s] { GameEvents::OnGameStateChange(s); };
}

// In these cases onState 2 matches WaitInput but not Loose, while onStates 12 accepts both
// WinLevel and Loose but not WaitInput. Tests are named by index, since the descriptions contain
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Events, TypedEventActions,
    ::testing::Values(
        TypedAction{"state matches", R"({"task": "GameStateEvent", "fields": {"onState": 2}})", State(GameState::WaitInput),
                    TaskStatus::Success},
        TypedAction{"another state", R"({"task": "GameStateEvent", "fields": {"onState": 2}})", State(GameState::Loose),
                    TaskStatus::Running},
        TypedAction{"a state passed through and left before the tick does not count",
                    R"({"task": "GameStateEvent", "fields": {"onState": 2}})",
                    [] {
                        // Both changes land between two ticks, so the task compares its 2 with
                        // WinLevel, the later one, and keeps Running.
                        GameEvents::OnGameStateChange(GameState::WaitInput);
                        GameEvents::OnGameStateChange(GameState::WinLevel);
                    },
                    TaskStatus::Running},
        TypedAction{"a set of states holds the new one", R"({"task": "GameStateCombinedEvent", "fields": {"onStates": 12}})",
                    State(GameState::WinLevel), TaskStatus::Success},
        TypedAction{"a set of states holds the other one", R"({"task": "GameStateCombinedEvent", "fields": {"onStates": 12}})",
                    State(GameState::Loose), TaskStatus::Success},
        TypedAction{"a set of states without the new one",
                    R"({"task": "GameStateCombinedEvent", "fields": {"onStates": 12}})", State(GameState::WaitInput),
                    TaskStatus::Running},
        TypedAction{"the level ending asked for", R"({"task": "LevelEndEvent", "fields": {"levelEndType": 2}})",
                    [] { GameEvents::OnLevelEnd(game::LevelEndType::Coins); }, TaskStatus::Success},
        TypedAction{"another level ending", R"({"task": "LevelEndEvent", "fields": {"levelEndType": 2}})",
                    [] { GameEvents::OnLevelEnd(game::LevelEndType::Default); }, TaskStatus::Running},
        TypedAction{"the level type asked for", R"({"task": "LevelReadyEvent", "fields": {"levelType": 2}})",
                    [] { GameEvents::OnLevelReady(game::LevelType::Boss); }, TaskStatus::Success},
        TypedAction{"another level type", R"({"task": "LevelReadyEvent", "fields": {"levelType": 2}})",
                    [] { GameEvents::OnLevelReady(game::LevelType::Simple); }, TaskStatus::Running}),
    [](const ::testing::TestParamInfo<TypedAction>& p) { return "case" + std::to_string(p.index); });

TEST_F(GlueFixture, EventActionsListenFromTheTreesCreationToTheirEnd) {
    // Subscribed while the tree lives, whether or not it runs.
    {
        auto& tree = Tree(R"({"task": "FirstThrowEvent"})");
        EXPECT_EQ(GameEvents::FirstThrow.Count(), 1u);
        GameEvents::OnFirstThrow();  // before the tree ever ran
        EXPECT_EQ(Tick(tree), TaskStatus::Success);
        EXPECT_EQ(GameEvents::FirstThrow.Count(), 1u);
    }
    // Destroying the tree is what unsubscribes the task; the reference to it has already gone out
    // of scope with the block above.
    trees.clear();
    EXPECT_EQ(GameEvents::FirstThrow.Count(), 0u);
}

}  // namespace
