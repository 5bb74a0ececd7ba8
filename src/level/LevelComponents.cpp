#include "level/LevelComponents.h"

#include "level/BossObstacle.h"
#include "level/BoxObstacle.h"
#include "level/DestructableObstacle.h"
#include "level/FreeObstacle.h"
#include "level/GateMoveable.h"
#include "level/HealthBar.h"
#include "level/HealthObstacle.h"
#include "level/Level.h"
#include "level/MeshObstacle.h"
#include "level/MoveObstacle.h"
#include "level/ObstacleController.h"
#include "level/RoundObstacle.h"
#include "level/StickObstacle.h"

namespace game {

void RegisterLevelComponents() {
    Level::Describe();
    ObstacleController::Describe();
    MoveObstacle::Describe();
    BoxObstacle::Describe();
    RoundObstacle::Describe();
    StickObstacle::Describe();
    MeshObstacle::Describe();
    GateMoveable::Describe();
    FreeObstacle::Describe();
    DestructableObstacle::Describe();
    HealthBar::Describe();
    HealthObstacle::Describe();
    BossObstacle::Describe();
}

}  // namespace game
