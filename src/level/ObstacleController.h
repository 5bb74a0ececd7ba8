#pragma once
// ObstacleController: moves every moving obstacle of the game with two parallel jobs per frame
// instead of one update per obstacle. Obstacles register their node and settings under a key
// (their instance id); the controller keeps the nodes and the settings in two index-aligned
// arrays, rebuilt only when an obstacle registers or a setting changes.
//
// Per frame:
//   Update       rebuilds the arrays if an obstacle registered, then the settings if some
//                changed;
//   LateUpdate   moves them all (MoveAll): takes each obstacle's local rotation from its node,
//                runs MoveJob (the oscillation) and RotateJob (the spin) over the pose arrays,
//                then writes the new poses to the nodes. From MOTION_BATCH obstacles on the
//                arithmetic is spread over the job workers; everything is finished before
//                anything is rendered.
//
// Why the jobs compute into arrays instead of writing the nodes themselves: the nodes are
// scattered objects that the main thread reads and writes all frame long, so a worker that
// wrote them pulled each node's memory (the node, its children, its life token) over from the
// main thread's core and the main thread pulled it back afterwards. Laid out side by side, an
// element's settings and pose are a fraction of a cache line, and the nodes are only ever
// touched on the main thread (a read of the rotation before the jobs, one write of the pose
// after), which also makes the inline run cheaper. The jobs' order is kept per element: the
// position of the oscillation, then the spin of the rotation; neither reads the other's
// result, so one pass does both.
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
    // ObstacleControllerJobsByGrain in the benchmarks: with the poses in arrays a thousand
    // obstacles take about 26 us inline (30 us with the jobs on the nodes), and on 4 cores
    // workers won at most a fifth at any grain from 32 to 256, and lost on busy cores: an
    // element's arithmetic (about 20 ns) is no more than the cost of its pose's cache line
    // coming from the main thread and going back to it. So workers join only from the node
    // jobs' grain on.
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
    void ReadPoses();
    void WritePoses();
    void Add(const std::string& key, Obstacle obstacle);
    void Change(const std::string& key, const ObstacleSettings& settings);

    bool _isObstacleAdded = false;
    bool _obstacleSettingsChanged = false;
    engine::TransformAccessArray _transformAccessArray;
    // Shared with the jobs in flight, so replacing it can never pull it from under a worker.
    std::shared_ptr<SettingsArray> _obstaclesSettings;
    // The poses the jobs work on, index-aligned with the arrays above and sized with them, so a
    // frame allocates nothing: the nodes resolved this frame (null when gone), their new local
    // positions and rotations.
    std::vector<engine::Node*> _poseNodes;
    std::vector<engine::Vec3> _positions;
    std::vector<engine::Quat> _rotations;
    engine::JobHandle _moveHandle;
    engine::JobHandle _rotateHandle;
    // The registry, in registration order (the arrays follow it).
    std::vector<std::string> _order;
    std::unordered_map<std::string, Obstacle> _obstacles;
};

}  // namespace game
