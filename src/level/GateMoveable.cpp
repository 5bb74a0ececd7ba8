/*
 * Adds one reaction to a moving obstacle: when the puck is in the gate, the movement is paused.
 */
#include "level/GateMoveable.h"

#include "core/GameEvents.h"
#include "engine/data/ComponentRegistry.h"
#include "level/ObstacleController.h"

namespace game {

void GateMoveable::Start() {
    MoveObstacle::Start();
    GameEvents::DiskInGate.Subscribe(this, &GateMoveable::OnDiskInGate);
}

void GateMoveable::OnDestroy() { GameEvents::DiskInGate.Unsubscribe(this, &GateMoveable::OnDiskInGate); }

void GateMoveable::OnDiskInGate() {
    settings.isPaused = true;
    // Setting the flag changes this component's own settings; the controller is told by passing
    // them on under the obstacle's key.
    ObstacleController::ChangeObstacleSettings(key, settings);
}

void GateMoveable::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<GateMoveable>("GateMoveable");
    AddMoveFields(b);
}

}  // namespace game
