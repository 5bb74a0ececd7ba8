#include "level/ObstacleController.h"

#include <algorithm>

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
    MoveAll(engine::Time::Now(), engine::Time::DeltaTime());
}

void ObstacleController::MoveAll(float time, float deltaTime, std::size_t batch) {
    if (_transformAccessArray.Empty() || !_obstaclesSettings) return;
    ReadPoses();
    const std::size_t count = std::min(_poseNodes.size(), _obstaclesSettings->size());
    MoveJob move{time, _obstaclesSettings->data(), _positions.data()};
    RotateJob rotate{deltaTime, _obstaclesSettings->data(), _rotations.data()};
    _moveHandle = engine::Jobs::ScheduleParallelFor(count, batch, [move, rotate](std::size_t i) {
        move.Execute(i);
        rotate.Execute(i);
    });
    CompleteJobs();
    WritePoses();
}

void ObstacleController::CompleteJobs() {
    _rotateHandle.Complete();  // and through it the move job it waits for
    _moveHandle.Complete();
}

// The nodes are resolved and their rotations read here, on the main thread, so that the jobs
// read nothing but the arrays.
void ObstacleController::ReadPoses() {
    const std::size_t count = _transformAccessArray.Size();
    _poseNodes.resize(count);
    _positions.resize(count);
    _rotations.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        engine::SceneObject* o = _transformAccessArray.Get(i);
        engine::Node* n = o ? &o->GetNode() : nullptr;
        _poseNodes[i] = n;
        if (n) _rotations[i] = n->LocalRotation();
    }
}

void ObstacleController::WritePoses() {
    const SettingsArray& settings = *_obstaclesSettings;
    const std::size_t count = std::min(_poseNodes.size(), settings.size());
    for (std::size_t i = 0; i < count; ++i)
        if (engine::Node* n = _poseNodes[i]; n && !settings[i].isPaused)
            n->SetLocalPose(_positions[i], _rotations[i]);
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

void ObstacleController::MoveJob::Execute(std::size_t index) const {
    const ObstacleSettings& s = settings[index];
    if (s.isPaused) return;
    positions[index] = OscillatedPosition(s, time);
}

void ObstacleController::RotateJob::Execute(std::size_t index) const {
    const ObstacleSettings& s = settings[index];
    if (s.isPaused) return;
    // The local rotation is turned and written back. Storing a world rotation as a local one
    // would add the parent's turn every frame under a turned parent. It is normalised here, as
    // the node would normalise it, so that the main thread only stores it.
    rotations[index] = glm::normalize(SpunRotation(rotations[index], s, deltaTime));
}

void ObstacleController::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<ObstacleController>("ObstacleController");
    DescribeSingleton(b);
}

}  // namespace game
