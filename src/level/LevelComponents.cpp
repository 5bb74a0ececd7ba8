/*
 * Registers the components that stages are built from, by calling each type's Describe and then
 * the geometry module's own registration. A new level component needs its call added here.
 */
#include "level/LevelComponents.h"

#include "geometry/GeometryComponents.h"
#include "level/BossObstacle.h"
#include "level/BoxObstacle.h"
#include "level/DestructableObstacle.h"
#include "level/FreeObstacle.h"
#include "level/GateMoveable.h"
#include "level/GeneratedColliderHelper.h"
#include "level/GeneratedTriggerHelper.h"
#include "level/GeneratedUnisexHelper.h"
#include "level/GroundMaterialChanger.h"
#include "level/HealthBar.h"
#include "level/HealthObstacle.h"
#include "level/IceCubeQuality.h"
#include "level/IceQuality.h"
#include "level/Level.h"
#include "level/MeshObstacle.h"
#include "level/MoveObstacle.h"
#include "level/ObstacleController.h"
#include "level/QualityChangerListener.h"
#include "level/RoundObstacle.h"
#include "level/StickObstacle.h"
#include "level/UnisexMaterial.h"

namespace game {

// Has to run before a stage that names these types is loaded, since the registry is where their
// names become known.
void RegisterLevelComponents() {
    // Also registers CoinContainer, CollectableChance, LevelBoundsTag and IceFieldTag, which have
    // no Describe of their own.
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
    // Lists the movement fields it inherits under its own entry as well, through AddMoveFields.
    HealthObstacle::Describe();
    BossObstacle::Describe();
    // The looks and the generated geometry of the stages.
    GroundMaterialChanger::Describe();
    IceQuality::Describe();
    IceCubeQuality::Describe();
    QualityChangerListener::Describe();
    UnisexMaterial::Describe();
    GeneratedColliderHelper::Describe();
    GeneratedTriggerHelper::Describe();
    GeneratedUnisexHelper::Describe();
    // The rink's boards, bent along their path.
    geometry::RegisterGeometryComponents();
}

}  // namespace game
