/*
 * Turns events of the game's bus into a flag that a polled task uses up. OnAwake subscribes a
 * handler, the handler sets or clears isTriggered when the bus calls it, and the next OnUpdate
 * reads the flag, so an event reaches the tree only through that tick. The destructors unsubscribe
 * the same object and method pair, and the registration names the types and their settings for
 * tree files.
 */
#include "glue/GameEventAction.h"

#include "engine/bt/TaskRegistry.h"

namespace game {

using engine::bt::TaskStatus;

TaskStatus GameEventAction::OnUpdate() {
    if (!isTriggered) return TaskStatus::Running;
    // Uses up the event, so one event ends one wait. Two events before a tick still give a single
    // success, as a bool does not count them.
    isTriggered = false;
    return TaskStatus::Success;
}

GameStateEvent::~GameStateEvent() { GameEvents::GameStateChange.Unsubscribe(this, &GameStateEvent::OnEvent); }
void GameStateEvent::OnAwake() { GameEvents::GameStateChange.Subscribe(this, &GameStateEvent::OnEvent); }
// With onState at its default Halted, a change to Halted and then to another state before the tick
// leaves the flag false, and the task keeps waiting.
void GameStateEvent::OnEvent(GameState state) { isTriggered = state == onState; }

GameStateCombinedEvent::~GameStateCombinedEvent() {
    GameEvents::GameStateChange.Unsubscribe(this, &GameStateCombinedEvent::OnEvent);
}
void GameStateCombinedEvent::OnAwake() { GameEvents::GameStateChange.Subscribe(this, &GameStateCombinedEvent::OnEvent); }
void GameStateCombinedEvent::OnEvent(GameState state) { isTriggered = Contains(onStates, state); }

LevelEndEvent::~LevelEndEvent() { GameEvents::LevelEnd.Unsubscribe(this, &LevelEndEvent::OnEvent); }
void LevelEndEvent::OnAwake() { GameEvents::LevelEnd.Subscribe(this, &LevelEndEvent::OnEvent); }
void LevelEndEvent::OnEvent(LevelEndType type) { isTriggered = type == levelEndType; }

LevelReadyEvent::~LevelReadyEvent() { GameEvents::LevelReady.Unsubscribe(this, &LevelReadyEvent::OnEvent); }
void LevelReadyEvent::OnAwake() { GameEvents::LevelReady.Subscribe(this, &LevelReadyEvent::OnEvent); }
void LevelReadyEvent::OnEvent(LevelType type) { isTriggered = type == levelType; }

void RegisterGameEventActions() {
    auto& r = engine::bt::TaskRegistry::Get();
    r.Add<BonusLevelLoadedEvent>("BonusLevelLoadedEvent");
    r.Add<DiskFlightIsTooLongEvent>("DiskFlightIsTooLongEvent");
    r.Add<DiskGrabbedEvent>("DiskGrabbedEvent");
    r.Add<EnableSkipLevelEvent>("EnableSkipLevelEvent");
    r.Add<FirstLoadEndEvent>("FirstLoadEndEvent");
    r.Add<FirstThrowEvent>("FirstThrowEvent");
    r.Add<TimerStarted>("TimerStarted");
    r.Add<TimerStopped>("TimerStopped");
    // The plain events above have no setting; the typed ones expose the value their handler
    // compares with.
    r.Add<GameStateEvent>("GameStateEvent").Field("onState", &GameStateEvent::onState);
    r.Add<GameStateCombinedEvent>("GameStateCombinedEvent").Field("onStates", &GameStateCombinedEvent::onStates);
    r.Add<LevelEndEvent>("LevelEndEvent").Field("levelEndType", &LevelEndEvent::levelEndType);
    r.Add<LevelReadyEvent>("LevelReadyEvent").Field("levelType", &LevelReadyEvent::levelType);
}

}  // namespace game
