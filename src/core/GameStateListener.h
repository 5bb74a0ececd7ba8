#pragma once
// GameStateListener: turns the bus events of the play into designer events bound in the scene,
// one per game state, so that screens, effects and the game manager's level-won step react
// without code. Subscribes when created, unsubscribes when destroyed (also while its object is
// inactive in between, as the bus has no notion of that).
#include "core/GameStates.h"
#include "engine/Component.h"
#include "engine/DesignerEvent.h"

namespace game {

class GameStateListener : public engine::Component {
public:
    engine::DesignerEvent<GameState> onGameStateChange;
    engine::DesignerEvent<> onStart;
    engine::DesignerEvent<LevelType> onLevelReady;
    engine::DesignerEvent<> onFirstThrow;
    engine::DesignerEvent<> onHalted;
    engine::DesignerEvent<> onWaitInput;
    engine::DesignerEvent<> onWinLevel;
    engine::DesignerEvent<> onLoose;

    // Bus handlers.
    void OnStartEvent();
    void OnLevelReady(LevelType type);
    void OnFirstThrow();
    // onGameStateChange first, then the event of the new state; a win also asks for a heavy
    // vibration (through the haptics gate) before onWinLevel. Other values stop after the first.
    void OnGameStateChange(GameState state);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
