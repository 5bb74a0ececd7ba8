#include "level/ObstacleController.h"

#include <spdlog/spdlog.h>

#include "core/GameEvents.h"
#include "engine/Node.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/data/ComponentRegistry.h"

namespace game {

void ObstacleController::AddObstacle(const std::string& key, Obstacle obstacle) {
    Instance()->Add(key, std::move(obstacle));
}

void ObstacleController::ChangeObstacleSettings(const std::string& key, const ObstacleSettings& settings) {
    Instance()->Change(key, settings);
}

void ObstacleController::Add(const std::string& key, Obstacle obstacle) {
    if (!_obstacles.emplace(key, std::move(obstacle)).second) {
        spdlog::error("obstacle '{}' is registered already; the second registration is ignored", key);
        return;
    }
    _order.push_back(key);
    _isObstacleAdded = true;
}

void ObstacleController::Change(const std::string& key, const ObstacleSettings& settings) {
    auto it = _obstacles.find(key);
    if (it == _obstacles.end()) return;
    it->second.second = settings;
    _obstacleSettingsChanged = true;
}

void ObstacleController::OnConstruct() {
    GameEvents::LevelEnd.Subscribe(this, &ObstacleController::OnLevelEnd);
}

void ObstacleController::OnDestruct() {
    GameEvents::LevelEnd.Unsubscribe(this, &ObstacleController::OnLevelEnd);
    CompleteJobs();
    ClearObstacles();
}

void ObstacleController::Update() {
    if (_isObstacleAdded) SetObstacles();
    if (_transformAccessArray.Empty()) return;
    if (_obstacleSettingsChanged) ChangeSettings();
}

void ObstacleController::LateUpdate() {
    if (_transformAccessArray.Empty()) return;
    MoveJob move{engine::Time::Now(), _obstaclesSettings};
    RotateJob rotate{engine::Time::DeltaTime(), _obstaclesSettings};
    _moveHandle = engine::Jobs::ScheduleParallelFor(
        _transformAccessArray, [move](std::size_t i, engine::Node& n) { move.Execute(i, n); });
    _rotateHandle = engine::Jobs::ScheduleParallelFor(
        _transformAccessArray, [rotate](std::size_t i, engine::Node& n) { rotate.Execute(i, n); },
        _moveHandle);
    CompleteJobs();
}

void ObstacleController::CompleteJobs() {
    _rotateHandle.Complete();  // and through it the move job it waits for
    _moveHandle.Complete();
}

void ObstacleController::SetObstacles() {
    _isObstacleAdded = false;
    ClearObstacles();
    if (_order.empty()) return;
    auto settings = std::make_shared<SettingsArray>();
    settings->reserve(_order.size());
    engine::TransformAccessArray::List nodes;
    nodes.reserve(_order.size());
    for (const std::string& key : _order) {
        const Obstacle& o = _obstacles.at(key);
        nodes.push_back(o.first);
        settings->push_back(o.second);
    }
    _obstaclesSettings = std::move(settings);
    _transformAccessArray = engine::TransformAccessArray(std::move(nodes));
}

void ObstacleController::ChangeSettings() {
    if (_order.empty()) return;
    auto settings = std::make_shared<SettingsArray>();
    settings->reserve(_order.size());
    for (const std::string& key : _order) settings->push_back(_obstacles.at(key).second);
    _obstaclesSettings = std::move(settings);
    _obstacleSettingsChanged = false;
}

void ObstacleController::ClearObstacles() {
    _transformAccessArray.Clear();
    _obstaclesSettings.reset();
}

void ObstacleController::OnLevelEnd(LevelEndType) {
    _obstacles.clear();
    _order.clear();
}

void ObstacleController::MoveJob::Execute(std::size_t index, engine::Node& node) const {
    const ObstacleSettings& s = (*settings)[index];
    if (s.isPaused) return;
    node.SetLocalPosition(OscillatedPosition(s, time));
}

void ObstacleController::RotateJob::Execute(std::size_t index, engine::Node& node) const {
    const ObstacleSettings& s = (*settings)[index];
    if (s.isPaused) return;
    // The local rotation is turned and written back. Reading the world rotation instead would
    // compute the parents' world poses from many workers at once, and storing a world rotation
    // as a local one would add the parent's turn every frame under a turned parent.
    node.SetLocalRotation(SpunRotation(node.LocalRotation(), s, deltaTime));
}

void ObstacleController::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<ObstacleController>("ObstacleController");
    DescribeSingleton(b);
}

}  // namespace game
