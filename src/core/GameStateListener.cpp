/*
 * Forwards four bus events to the designer events bound in the scene, inside the bus's own call,
 * so the bindings have run by the time the bus goes on. Awake and OnDestroy must name the same
 * four handlers, since a subscription left behind would outlive the component it points to. The
 * game-state handler also picks an event for the particular state.
 */
#include "core/GameStateListener.h"

#include "core/GameEvents.h"
#include "core/Haptics.h"

namespace game {

void GameStateListener::Awake() {
    GameEvents::StartEvent.Subscribe(this, &GameStateListener::OnStartEvent);
    GameEvents::FirstThrow.Subscribe(this, &GameStateListener::OnFirstThrow);
    GameEvents::LevelReady.Subscribe(this, &GameStateListener::OnLevelReady);
    GameEvents::GameStateChange.Subscribe(this, &GameStateListener::OnGameStateChange);
}

void GameStateListener::OnDestroy() {
    GameEvents::StartEvent.Unsubscribe(this, &GameStateListener::OnStartEvent);
    GameEvents::FirstThrow.Unsubscribe(this, &GameStateListener::OnFirstThrow);
    GameEvents::LevelReady.Unsubscribe(this, &GameStateListener::OnLevelReady);
    GameEvents::GameStateChange.Unsubscribe(this, &GameStateListener::OnGameStateChange);
}

void GameStateListener::OnStartEvent() { onStart.Invoke(); }

void GameStateListener::OnLevelReady(LevelType type) { onLevelReady.Invoke(type); }

void GameStateListener::OnFirstThrow() { onFirstThrow.Invoke(); }

void GameStateListener::OnGameStateChange(GameState state) {
    onGameStateChange.Invoke(state);
    switch (state) {
        case GameState::Halted:
            onHalted.Invoke();
            break;
        case GameState::WaitInput:
            onWaitInput.Invoke();
            break;
        case GameState::WinLevel:
            // Asked before the bindings run: if this impact is let through, a light one requested
            // by a binding at the same moment falls within the 0.1 s interval and is dropped.
            Haptics::HeavyImpact();
            onWinLevel.Invoke();
            break;
        case GameState::Loose:
            onLoose.Invoke();
            break;
    }
}

}  // namespace game
