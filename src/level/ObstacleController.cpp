/*
 * Keeps a registry of obstacles and turns it, on the next Update, into node and settings arrays
 * that share one index per obstacle. Add and Change edit the registry and raise a flag;
 * SetObstacles and ChangeSettings do the rebuilding, and LateUpdate moves whatever the arrays then
 * hold. MoveAll waits for its own job, so the nodes have their new poses when it returns.
 */
#include "level/ObstacleController.h"

#include <algorithm>
#include <unordered_set>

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
    // emplace leaves an existing entry untouched, so a key enters _order once per registration
    // period and each obstacle gets a single slot in the arrays.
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
    // The change is only flagged, so several changes in one frame cost a single rebuild in the
    // next Update.
    _obstacleSettingsChanged = true;
}

void ObstacleController::OnConstruct() {
    GameEvents::LevelEnd.Subscribe(this, &ObstacleController::OnLevelEnd);
}

void ObstacleController::OnDestruct() {
    GameEvents::LevelEnd.Unsubscribe(this, &ObstacleController::OnLevelEnd);
    // Jobs are finished before the arrays they read are cleared.
    CompleteJobs();
    ClearObstacles();
}

void ObstacleController::Update() {
    // New registrations are handled first because ChangeSettings replaces the settings alone:
    // after a level end, it would otherwise pair the new stage's settings with the old stage's
    // nodes.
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
    const std::size_t count = std::min(_transformAccessArray.Size(), _obstaclesSettings->size());
    _positions.resize(count);
    _rotations.resize(count);
    const engine::TransformAccessArray* nodes = &_transformAccessArray;
    const ObstacleSettings* settings = _obstaclesSettings->data();
    MoveJob move{time, settings, _positions.data()};
    RotateJob rotate{deltaTime, settings, _rotations.data()};
    // An obstacle inside another would be written by two threads (the outer one marks the
    // inner one's pose as changed): such a set moves on this thread alone.
    if (_nested) batch = std::max(batch, count);
    _moveHandle = engine::Jobs::ScheduleParallelFor(count, batch, [nodes, settings, move, rotate](std::size_t i) {
        engine::SceneObject* o = nodes->Get(i);
        // A destroyed or paused obstacle is left before its node is written, so the unset slots in
        // the pose arrays are never used.
        if (!o || settings[i].isPaused) return;
        engine::Node& n = o->GetNode();
        // RotateJob turns this slot in place, so it is filled from the node each frame; a rotation
        // set elsewhere is then carried on instead of being overwritten.
        rotate.rotations[i] = n.LocalRotation();
        move.Execute(i);
        rotate.Execute(i);
        n.SetLocalPose(move.positions[i], rotate.rotations[i]);
    });
    // The job body holds raw pointers into the member arrays, so it must finish before anything
    // can resize or replace them.
    CompleteJobs();
}

void ObstacleController::CompleteJobs() {
    _rotateHandle.Complete();  // and through it the move job it waits for
    _moveHandle.Complete();
}

void ObstacleController::SetObstacles() {
    _isObstacleAdded = false;
    ClearObstacles();
    // When a level end has emptied the registry since the flag was raised, the arrays stay empty
    // and nothing moves.
    if (_order.empty()) return;
    auto settings = std::make_shared<SettingsArray>();
    settings->reserve(_order.size());
    engine::TransformAccessArray::List nodes;
    nodes.reserve(_order.size());
    for (const std::string& key : _order) {
        // The lookup cannot fail, because Add and OnLevelEnd always change _order and _obstacles
        // together.
        const Obstacle& o = _obstacles.at(key);
        nodes.push_back(o.first);
        settings->push_back(o.second);
    }
    _obstaclesSettings = std::move(settings);
    // Must be asked before the list is moved into the access array on the next line.
    _nested = AnyInsideAnother(nodes);
    _transformAccessArray = engine::TransformAccessArray(std::move(nodes));
}

// Collects the live nodes in a set, then climbs from each through its parents until a registered
// one turns up, which avoids comparing every pair. Intermediate nodes that are not obstacles do
// not hide a registered ancestor.
bool ObstacleController::AnyInsideAnother(const engine::TransformAccessArray::List& objects) {
    std::unordered_set<const engine::Node*> registered;
    for (const auto& ref : objects)
        if (const engine::SceneObject* o = ref.Get()) registered.insert(&o->GetNode());
    for (const engine::Node* n : registered)
        for (const engine::Node* p = n->Parent(); p; p = p->Parent())
            if (registered.count(p)) return true;
    return false;
}

void ObstacleController::ChangeSettings() {
    // After a level end the old nodes still move with the old settings; an empty array here would
    // bring MoveAll's count to zero and freeze them.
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

// The position comes from the absolute time, so no error builds up and a resumed obstacle jumps to
// where the sine has got to. With start x 2, direction x 5 and speed 1, it stands at x 7 when time
// is π/2.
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
