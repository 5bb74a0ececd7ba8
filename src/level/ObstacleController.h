#pragma once
// ObstacleController: moves every moving obstacle of the game with two parallel jobs per frame
// instead of one update per obstacle. Obstacles register their node and settings under a key
// (their instance id); the controller keeps the nodes and the settings in two index-aligned
// arrays, rebuilt only when an obstacle registers or a setting changes.
//
// Per frame:
//   Update       rebuilds the arrays if an obstacle registered, then the settings if some
//                changed;
//   LateUpdate   moves them all (MoveAll): each element takes its obstacle's local rotation
//                from the node, runs MoveJob (the oscillation) and RotateJob (the spin) into
//                the pose arrays, and writes the new pose to the node. From MOTION_BATCH
//                obstacles on the elements are spread over the job workers; everything is
//                finished before anything is rendered.
//
// Each element writes its own obstacle's node (and so marks its subtree's poses as changed),
// nothing else; a set in which one obstacle is inside another is moved on the main thread
// alone. The job system runs the same ranges of a job on the same threads frame after frame,
// so each worker keeps its obstacles' nodes in its own cache. The jobs' order is kept per
// element: the position of the oscillation, then the spin of the rotation; neither reads the
// other's result, so one pass does both.
//
// Why all of it happens in LateUpdate rather than being scheduled in Update: between Update
// and LateUpdate the main thread runs every other component's Update and the frame-clock
// tweens, which read and write nodes inside obstacles (a health obstacle's hit effect reads its
// world position every frame, its bar shakes); the motion is computed from the nodes as they
// are after all of that, as a seeded run replays it.
//
// Registration lasts until the next LevelEnd, which empties the registry but keeps the arrays:
// the finished stage's obstacles go on moving until the next registration rebuilds them. An
// obstacle destroyed meanwhile is skipped.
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

    // The grain of the motion jobs: obstacles per batch. A job of one batch runs inline, so a
    // real stage's few dozen never wait for a worker. Measured with ObstacleControllerJobs and
    // ObstacleControllerJobsByGrain in the benchmarks on 4 cores: a thousand obstacles take
    // about 25 us inline and 10.5 us on 3 workers at 256 a batch (13 us at 32 to 128, where
    // the chunks are claimed more often); 40 take 1 us either way.
    static constexpr std::size_t MOTION_BATCH = engine::Jobs::DEFAULT_NODE_BATCH;

    // The oscillation of element i: its local position from the settings and the game time,
    // into positions[i].
    struct MoveJob {
        float time = 0;
        const ObstacleSettings* settings = nullptr;
        engine::Vec3* positions = nullptr;
        void Execute(std::size_t index) const;
    };
    // The spin of element i: rotations[i], its local rotation, turned on by one frame about its
    // own vertical axis.
    struct RotateJob {
        float deltaTime = 0;
        const ObstacleSettings* settings = nullptr;
        engine::Quat* rotations = nullptr;
        void Execute(std::size_t index) const;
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
    // One frame of motion for every registered obstacle, at game time `time` after a frame of
    // `deltaTime`, `batch` obstacles a batch (LateUpdate passes the clocks; the benchmarks call
    // it alone, at other grains too).
    void MoveAll(float time, float deltaTime, std::size_t batch = MOTION_BATCH);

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
    // Whether one of the objects is inside another (a descendant of its node).
    static bool AnyInsideAnother(const engine::TransformAccessArray::List& objects);
    void Add(const std::string& key, Obstacle obstacle);
    void Change(const std::string& key, const ObstacleSettings& settings);

    bool _isObstacleAdded = false;
    bool _obstacleSettingsChanged = false;
    bool _nested = false;  // an obstacle inside another: moved on the main thread alone
    engine::TransformAccessArray _transformAccessArray;
    // Shared with the jobs in flight, so replacing it can never pull it from under a worker.
    std::shared_ptr<SettingsArray> _obstaclesSettings;
    // The poses the jobs work out, index-aligned with the arrays above and sized with them, so
    // a frame allocates nothing: the new local positions and rotations.
    std::vector<engine::Vec3> _positions;
    std::vector<engine::Quat> _rotations;
    engine::JobHandle _moveHandle;
    engine::JobHandle _rotateHandle;
    // The registry, in registration order (the arrays follow it).
    std::vector<std::string> _order;
    std::unordered_map<std::string, Obstacle> _obstacles;
};

}  // namespace game
