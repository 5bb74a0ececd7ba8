/*
 * Answers whether an event has been heard, with a subscription that outlives a failed run. OnStart
 * subscribes if needed, the handlers of the derived types write isReceived, OnUpdate turns it into
 * success or failure, and OnEnd drops the subscription after a success only. isRegistered carries
 * the state of the subscription from run to run, so it must change together with Subscribe and
 * Unsubscribe.
 */
#include "glue/GameEventCondition.h"

#include "engine/bt/TaskRegistry.h"

namespace game {

using engine::bt::TaskStatus;

void GameEventCondition::OnStart() {
    // A failed run leaves its subscription in place, so the next start must not add another.
    if (isRegistered) return;
    Subscribe();
    isRegistered = true;
}

TaskStatus GameEventCondition::OnUpdate() { return isReceived ? TaskStatus::Success : TaskStatus::Failure; }

void GameEventCondition::OnEnd() {
    // A first run that hears nothing fails and skips this; if the event then comes, the second run
    // succeeds and unsubscribes here.
    if (isReceived) {
        Unsubscribe();
        isRegistered = false;
    }
    isReceived = false;
}

void GameEventCondition::OnBehaviorComplete() {
    // OnEnd may have unsubscribed already, hence the check.
    if (isRegistered) Unsubscribe();
    isRegistered = false;
    isReceived = false;
}

// Unsubscribing is left to each derived destructor, since Unsubscribe is pure virtual in the base
// and could not be reached from the base's destructor.
OnGameStateEvent::~OnGameStateEvent() { Unsubscribe(); }
void OnGameStateEvent::Subscribe() { GameEvents::GameStateChange.Subscribe(this, &OnGameStateEvent::ReceivedEvent); }
void OnGameStateEvent::Unsubscribe() { GameEvents::GameStateChange.Unsubscribe(this, &OnGameStateEvent::ReceivedEvent); }

OnGameStateCombinedEvent::~OnGameStateCombinedEvent() { Unsubscribe(); }
void OnGameStateCombinedEvent::Subscribe() {
    GameEvents::GameStateChange.Subscribe(this, &OnGameStateCombinedEvent::ReceivedEvent);
}
void OnGameStateCombinedEvent::Unsubscribe() {
    GameEvents::GameStateChange.Unsubscribe(this, &OnGameStateCombinedEvent::ReceivedEvent);
}

OnLevelEndEvent::~OnLevelEndEvent() { Unsubscribe(); }
void OnLevelEndEvent::Subscribe() { GameEvents::LevelEnd.Subscribe(this, &OnLevelEndEvent::ReceivedEvent); }
void OnLevelEndEvent::Unsubscribe() { GameEvents::LevelEnd.Unsubscribe(this, &OnLevelEndEvent::ReceivedEvent); }

OnLevelReadyEvent::~OnLevelReadyEvent() { Unsubscribe(); }
void OnLevelReadyEvent::Subscribe() { GameEvents::LevelReady.Subscribe(this, &OnLevelReadyEvent::ReceivedEvent); }
void OnLevelReadyEvent::Unsubscribe() { GameEvents::LevelReady.Unsubscribe(this, &OnLevelReadyEvent::ReceivedEvent); }

void RegisterGameEventConditions() {
    auto& r = engine::bt::TaskRegistry::Get();
    r.Add<OnBonusLevelLoadedEvent>("OnBonusLevelLoadedEvent");
    r.Add<OnDiskFlightIsTooLongEvent>("OnDiskFlightIsTooLongEvent");
    r.Add<OnDiskGrabbedEvent>("OnDiskGrabbedEvent");
    r.Add<OnFirstLoadEndEvent>("OnFirstLoadEndEvent");
    r.Add<OnFirstThrowEvent>("OnFirstThrowEvent");
    r.Add<OnTimerStarted>("OnTimerStarted");
    r.Add<OnTimerStopped>("OnTimerStopped");
    r.Add<OnGameStateEvent>("OnGameStateEvent").Field("onState", &OnGameStateEvent::onState);
    r.Add<OnGameStateCombinedEvent>("OnGameStateCombinedEvent").Field("onStates", &OnGameStateCombinedEvent::onStates);
    r.Add<OnLevelEndEvent>("OnLevelEndEvent").Field("levelEndType", &OnLevelEndEvent::levelEndType);
    r.Add<OnLevelReadyEvent>("OnLevelReadyEvent").Field("levelType", &OnLevelReadyEvent::levelType);
}

}  // namespace game
