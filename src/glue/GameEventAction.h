#pragma once
// Event actions: tasks that wait for an event of the game's bus. Each subscribes when its tree
// is created and stays subscribed as long as it lives, so an event that came while the task
// was not running is remembered: the task then succeeds on its next tick. A typed event sets
// the flag to whether its value matches the task's setting, so a later value that does not
// match clears it again (a state that was passed through and left does not count).
#include "core/GameEvents.h"
#include "engine/bt/Task.h"

namespace game {

class GameEventAction : public engine::bt::Action {
public:
    // Success once the event has come (clearing the flag), Running until then.
    engine::bt::TaskStatus OnUpdate() override;

protected:
    bool isTriggered = false;
};

// An action on an event without a payload.
template <EventList<>& E>
class PlainEventAction : public GameEventAction {
public:
    ~PlainEventAction() override { E.Unsubscribe(this, &PlainEventAction::OnEvent); }
    void OnAwake() override { E.Subscribe(this, &PlainEventAction::OnEvent); }
    void OnEvent() { isTriggered = true; }
};

class BonusLevelLoadedEvent : public PlainEventAction<GameEvents::BonusLevelLoaded> {};
class DiskFlightIsTooLongEvent : public PlainEventAction<GameEvents::DiskFlightIsTooLong> {};
class DiskGrabbedEvent : public PlainEventAction<GameEvents::DiskGrabbed> {};
class EnableSkipLevelEvent : public PlainEventAction<GameEvents::EnableSkipLevel> {};
class FirstLoadEndEvent : public PlainEventAction<GameEvents::FirstLoadEnd> {};
class FirstThrowEvent : public PlainEventAction<GameEvents::FirstThrow> {};
class TimerStarted : public PlainEventAction<GameEvents::TimerStarted> {};
class TimerStopped : public PlainEventAction<GameEvents::TimerStopped> {};

// The game state became `onState`.
class GameStateEvent : public GameEventAction {
public:
    GameState onState = GameState::Halted;
    ~GameStateEvent() override;
    void OnAwake() override;
    void OnEvent(GameState state);
};

// The game state became one of `onStates`.
class GameStateCombinedEvent : public GameEventAction {
public:
    GameStateCombined onStates{};
    ~GameStateCombinedEvent() override;
    void OnAwake() override;
    void OnEvent(GameState state);
};

// A level ended in `levelEndType`.
class LevelEndEvent : public GameEventAction {
public:
    LevelEndType levelEndType = LevelEndType::Default;
    ~LevelEndEvent() override;
    void OnAwake() override;
    void OnEvent(LevelEndType type);
};

// A level of `levelType` is ready to play.
class LevelReadyEvent : public GameEventAction {
public:
    LevelType levelType = LevelType::Simple;
    ~LevelReadyEvent() override;
    void OnAwake() override;
    void OnEvent(LevelType type);
};

void RegisterGameEventActions();

}  // namespace game
