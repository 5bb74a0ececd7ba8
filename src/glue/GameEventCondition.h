#pragma once
// Event conditions: tasks that answer whether an event of the game's bus has come. A condition
// subscribes when it first starts and answers on the same tick: success if the event has come
// since it subscribed, failure otherwise. A condition that failed stays subscribed and keeps
// listening, so on a later run it succeeds if the event came in between; one that succeeded
// unsubscribes and listens afresh from its next start. When the tree completes every condition
// unsubscribes and forgets what it heard. Typed events match as the event actions do.
#include "core/GameEvents.h"
#include "engine/bt/Task.h"

namespace game {

class GameEventCondition : public engine::bt::Conditional {
public:
    void OnStart() override;
    engine::bt::TaskStatus OnUpdate() override;
    void OnEnd() override;
    void OnBehaviorComplete() override;

protected:
    virtual void Subscribe() = 0;
    virtual void Unsubscribe() = 0;
    bool isReceived = false;
    bool isRegistered = false;
};

// A condition on an event without a payload.
template <EventList<>& E>
class PlainEventCondition : public GameEventCondition {
public:
    ~PlainEventCondition() override { E.Unsubscribe(this, &PlainEventCondition::ReceivedEvent); }
    void ReceivedEvent() { isReceived = true; }

protected:
    void Subscribe() override { E.Subscribe(this, &PlainEventCondition::ReceivedEvent); }
    void Unsubscribe() override { E.Unsubscribe(this, &PlainEventCondition::ReceivedEvent); }
};

class OnBonusLevelLoadedEvent : public PlainEventCondition<GameEvents::BonusLevelLoaded> {};
class OnDiskFlightIsTooLongEvent : public PlainEventCondition<GameEvents::DiskFlightIsTooLong> {};
class OnDiskGrabbedEvent : public PlainEventCondition<GameEvents::DiskGrabbed> {};
class OnFirstLoadEndEvent : public PlainEventCondition<GameEvents::FirstLoadEnd> {};
class OnFirstThrowEvent : public PlainEventCondition<GameEvents::FirstThrow> {};
class OnTimerStarted : public PlainEventCondition<GameEvents::TimerStarted> {};
class OnTimerStopped : public PlainEventCondition<GameEvents::TimerStopped> {};

class OnGameStateEvent : public GameEventCondition {
public:
    GameState onState = GameState::Halted;
    ~OnGameStateEvent() override;
    void ReceivedEvent(GameState state) { isReceived = state == onState; }

protected:
    void Subscribe() override;
    void Unsubscribe() override;
};

class OnGameStateCombinedEvent : public GameEventCondition {
public:
    GameStateCombined onStates{};
    ~OnGameStateCombinedEvent() override;
    void ReceivedEvent(GameState state) { isReceived = Contains(onStates, state); }

protected:
    void Subscribe() override;
    void Unsubscribe() override;
};

class OnLevelEndEvent : public GameEventCondition {
public:
    LevelEndType levelEndType = LevelEndType::Default;
    ~OnLevelEndEvent() override;
    void ReceivedEvent(LevelEndType type) { isReceived = type == levelEndType; }

protected:
    void Subscribe() override;
    void Unsubscribe() override;
};

class OnLevelReadyEvent : public GameEventCondition {
public:
    LevelType levelType = LevelType::Simple;
    ~OnLevelReadyEvent() override;
    void ReceivedEvent(LevelType type) { isReceived = type == levelType; }

protected:
    void Subscribe() override;
    void Unsubscribe() override;
};

void RegisterGameEventConditions();

}  // namespace game
