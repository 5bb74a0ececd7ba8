#include "level/MoveObstacle.h"

#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "level/ObstacleController.h"

namespace game {

void MoveObstacle::Start() {
    engine::SceneObject& self = GetSceneObject();
    _cachedTransform = &self;
    key = std::to_string(GetInstanceId());
    const engine::Node& node = self.GetNode();
    settings = ObstacleSettings{};
    settings.speed = speed;
    settings.angleSpeed = angularSpeed;
    settings.startPosition = node.LocalPosition();
    // The amplitude is given in the obstacle's own axes and is added to its local position, so
    // it is turned into the parent's axes (the world's, for an obstacle at a stage's unturned
    // root). Turning it by the world rotation would turn it by the parent twice.
    settings.startDirection = node.LocalRotation() * amplitude;
    ObstacleController::AddObstacle(key, {_cachedTransform, settings});
}

void MoveObstacle::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<MoveObstacle>("MoveObstacle");
    AddMoveFields(b);
}

}  // namespace game
