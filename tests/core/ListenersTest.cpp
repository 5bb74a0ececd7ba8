/*
 * Checks the two components that turn events from the bus into designer events on a scene object.
 * Each test hooks lambdas to the component's events, raises bus events and compares the log they
 * write, so both the choice of events and their order are covered. For game states the vibration
 * backend writes into the same log, which shows where the vibration falls among the events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DiskStateListener.h"
#include "core/GameEvents.h"
#include "core/GameStateListener.h"
#include "core/Haptics.h"
#include "engine/SceneObject.h"
#include "support/GameFixture.h"

using namespace game;
using Log = std::vector<std::string>;

namespace {

class RecordingBackend : public IHapticsBackend {
public:
    explicit RecordingBackend(Log& log) : _log(log) {}
    void Light() override { _log.push_back("light"); }
    void Heavy() override { _log.push_back("heavy"); }

private:
    // A reference to the fixture's log, not a copy, so vibrations and events line up in one
    // sequence.
    Log& _log;
};

class GameStateListenerTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Haptics::SetBackend(std::make_shared<RecordingBackend>(log));
        Haptics::SetVibrationActive(true);
        loop.Step(0.25);  // past the gate's interval from the start of the run
        // Added after the backend is in place and the switch is on, so that a win vibrates in the
        // tests unless they turn it off.
        listener = engine::SceneObject::Create("States")->AddComponent<GameStateListener>();
        listener->onGameStateChange.AddBound(
            [this](GameState s) { log.push_back("change " + std::to_string(int(s))); });
        listener->onHalted.AddBound([this] { log.push_back("halted"); });
        listener->onWaitInput.AddBound([this] { log.push_back("wait"); });
        listener->onWinLevel.AddBound([this] { log.push_back("win"); });
        listener->onLoose.AddBound([this] { log.push_back("loose"); });
        listener->onStart.AddBound([this] { log.push_back("start"); });
        listener->onFirstThrow.AddBound([this] { log.push_back("first throw"); });
        listener->onLevelReady.AddBound(
            [this](LevelType t) { log.push_back("ready " + std::to_string(int(t))); });
    }

    Log log;
    GameStateListener* listener = nullptr;
};

// Game states are single bits, 1, 2, 4 and 8. The value 3 is 1 and 2 together and 0 is none of
// them, so both raise the change event alone. A win puts the vibration between the change and its
// own event.
TEST_F(GameStateListenerTest, TheChangeComesFirstThenTheStatesOwnEvent) {
    struct Case {
        int state;
        Log expected;
    };
    const Case cases[] = {
        {1, {"change 1", "halted"}}, {2, {"change 2", "wait"}}, {4, {"change 4", "heavy", "win"}},
        {8, {"change 8", "loose"}},  {3, {"change 3"}},  // not a single state: nothing more
        {0, {"change 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Drops the entries of the case before, since all cases share one listener and one log.
        log.clear();
        loop.Step(0.25);  // keep the haptics gate open between cases
        GameEvents::OnGameStateChange(static_cast<GameState>(c.state));
        EXPECT_EQ(log, c.expected);
    }
}

// With the switch off the "heavy" entry is missing, but the win event is still raised.
TEST_F(GameStateListenerTest, TheWinVibrationGoesThroughTheGate) {
    Haptics::SetVibrationActive(false);
    GameEvents::OnGameStateChange(GameState::WinLevel);
    EXPECT_EQ(log, (Log{"change 4", "win"}));
}

TEST_F(GameStateListenerTest, PassesTheOtherBusEventsOn) {
    GameEvents::OnStart();
    GameEvents::OnLevelReady(LevelType::Boss);
    GameEvents::OnFirstThrow();
    EXPECT_EQ(log, (Log{"start", "ready 2", "first throw"}));
}

TEST_F(GameStateListenerTest, UnsubscribesFromAllFourWhenDestroyed) {
    // Shows that the listener was subscribed, without which the zeros below would prove nothing.
    EXPECT_EQ(GameEvents::GameStateChange.Count(), 1u);
    // Destroys only the component and leaves its object in the scene, so the cleanup cannot depend
    // on the object going away.
    engine::DestroyImmediate(listener);
    EXPECT_EQ(GameEvents::StartEvent.Count(), 0u);
    EXPECT_EQ(GameEvents::FirstThrow.Count(), 0u);
    EXPECT_EQ(GameEvents::LevelReady.Count(), 0u);
    EXPECT_EQ(GameEvents::GameStateChange.Count(), 0u);
    GameEvents::OnGameStateChange(GameState::Halted);
    EXPECT_TRUE(log.empty());
}

class DiskStateListenerTest : public testsupport::GameFixture {};

// Puck states count up from 0 to 4 instead of using bits. The values 5 and -1 lie just outside
// that range and raise the change event with nothing after it.
TEST_F(DiskStateListenerTest, EachStateInvokesItsOwnEventAfterTheChange) {
    auto* listener = engine::SceneObject::Create("Puck")->AddComponent<DiskStateListener>();
    Log log;
    listener->onDiskStateChange.AddBound(
        [&](DiskState s) { log.push_back("change " + std::to_string(int(s))); });
    listener->onHalted.AddBound([&] { log.push_back("halted"); });
    listener->onBegin.AddBound([&] { log.push_back("begin"); });
    listener->onFlight.AddBound([&] { log.push_back("flight"); });
    listener->onRotation.AddBound([&] { log.push_back("rotation"); });
    listener->onSlowDown.AddBound([&] { log.push_back("slow down"); });

    struct Case {
        int state;
        Log expected;
    };
    const Case cases[] = {
        {0, {"change 0", "halted"}},   {1, {"change 1", "begin"}},     {2, {"change 2", "flight"}},
        {3, {"change 3", "rotation"}}, {4, {"change 4", "slow down"}}, {5, {"change 5"}},
        {-1, {"change -1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        log.clear();
        GameEvents::OnDiskStateChange(static_cast<DiskState>(c.state));
        EXPECT_EQ(log, c.expected);
    }

    // Here the whole object goes, and the component with it. This happens while the local log that
    // its lambdas refer to still exists.
    engine::DestroyImmediate(&listener->GetSceneObject());
    EXPECT_EQ(GameEvents::DiskStateChange.Count(), 0u);
}

}  // namespace
