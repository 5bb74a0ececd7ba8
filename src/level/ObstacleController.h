#pragma once
// ObstacleController: moves every moving obstacle of the game with two parallel jobs per frame
// instead of one update per obstacle. Obstacles register their node and settings under a key
// (their instance id); the controller keeps the nodes and the settings in two index-aligned
// arrays, rebuilt only when an obstacle registers or a setting changes.
//
// Per frame:
//   Update       rebuilds the arrays if an obstacle registered, then the settings if some
//                changed;
//   LateUpdate   schedules MoveJob (the oscillation) and RotateJob (the spin, after MoveJob) over
//                all nodes and waits for both. The work is spread over the job workers and
//                finished before anything is rendered.
//
// Why the jobs are scheduled and waited for in LateUpdate rather than scheduled in Update: a
// node job owns its elements' subtrees while it runs, and between Update and LateUpdate the main
// thread runs every other component's Update and the frame-clock tweens, which read and write
// nodes inside obstacles (a health obstacle's hit effect reads its world position every frame,
// its bar shakes). Waiting in the same step leaves no such window.
//
// Registration lasts until the next LevelEnd, which empties the registry but keeps the arrays:
// the finished stage's obstacles go on moving until the next registration rebuilds them. An
// obstacle destroyed meanwhile is skipped by the jobs.
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/GameStates.h"
#include "core/SceneSingleton.h"
#include "engine/jobs/Jobs.h"
#include "engine/jobs/TransformAccessArray.h"
#include "level/ObstacleSettings.h"

namespace game {

class ObstacleController : public SceneSingleton<ObstacleController> {
public:
    using Obstacle = std::pair<engine::Ref<engine::SceneObject>, ObstacleSettings>;
    using SettingsArray = std::vector<ObstacleSettings>;

    // The oscillation of element i: its local position from the settings and the game time.
    struct MoveJob {
        float time = 0;
        std::shared_ptr<const SettingsArray> settings;
        void Execute(std::size_t index, engine::Node& node) const;
    };
    // The spin of element i: one frame's turn about its own vertical axis.
    struct RotateJob {
        float deltaTime = 0;
        std::shared_ptr<const SettingsArray> settings;
        void Execute(std::size_t index, engine::Node& node) const;
    };

    // Registers a moving obstacle. A key registers once: a second registration is refused
    // (logged) and the first one kept.
    static void AddObstacle(const std::string& key, Obstacle obstacle);
    // Replaces the settings of a registered obstacle, keeping its node. An unknown key (an
    // obstacle of a stage whose registry was emptied) changes nothing.
    static void ChangeObstacleSettings(const std::string& key, const ObstacleSettings& settings);

    // What the jobs work on, for tests and tools.
    std::size_t RegisteredCount() const { return _order.size(); }
    const engine::TransformAccessArray& Nodes() const { return _transformAccessArray; }
    const SettingsArray* Settings() const { return _obstaclesSettings.get(); }

    static void Describe();

protected:
    void OnConstruct() override;
    void OnDestruct() override;
    void Update() override;
    void LateUpdate() override;

private:
    void SetObstacles();
    void ChangeSettings();
    void ClearObstacles();
    void OnLevelEnd(LevelEndType type);
    void CompleteJobs();
    void Add(const std::string& key, Obstacle obstacle);
    void Change(const std::string& key, const ObstacleSettings& settings);

    bool _isObstacleAdded = false;
    bool _obstacleSettingsChanged = false;
    engine::TransformAccessArray _transformAccessArray;
    // Shared with the jobs in flight, so replacing it can never pull it from under a worker.
    std::shared_ptr<SettingsArray> _obstaclesSettings;
    engine::JobHandle _moveHandle;
    engine::JobHandle _rotateHandle;
    // The registry, in registration order (the arrays follow it).
    std::vector<std::string> _order;
    std::unordered_map<std::string, Obstacle> _obstacles;
};

}  // namespace game
