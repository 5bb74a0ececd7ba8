// Moving obstacles oscillating and spinning per frame (1,000, and the few dozen of a real stage):
// the two node jobs of the obstacle controller, single-threaded (argument 0) and on worker threads
// (the argument is the number of workers besides the main thread).
#include <benchmark/benchmark.h>

#include <cmath>
#include <thread>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/jobs/Jobs.h"

using namespace engine;

namespace {

struct Settings {
    bool isPaused;
    float speed;
    float angleSpeed;
    Vec3 startPosition;
    Vec3 startDirection;
};

void ObstacleJobs(benchmark::State& state, int count, std::size_t batch = Jobs::DEFAULT_NODE_BATCH) {
    const int before = Jobs::WorkerCount();
    Jobs::SetWorkerCount(static_cast<int>(state.range(0)));
    World::Get().Clear();
    SceneObject* stage = SceneObject::Create("Stage");
    TransformAccessArray nodes;
    std::vector<Settings> settings;
    for (int i = 0; i < count; ++i) {
        SceneObject* o = SceneObject::Create("Obstacle");
        o->GetNode().SetParent(&stage->GetNode());
        Vec3 start(static_cast<float>(i % 50), 0, static_cast<float>(i / 50) * 3.0f);
        o->GetNode().SetLocalPosition(start);
        // The body and two caps of a stick, moved along with it.
        for (int c = 0; c < 3; ++c) SceneObject::Create("Part")->GetNode().SetParent(&o->GetNode());
        nodes.Add(o);
        settings.push_back({false, 1.0f + 0.001f * static_cast<float>(i), 90.0f, start, Vec3(2, 0, 0)});
    }
    float time = 0;
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        time += dt;
        auto move = Jobs::ScheduleParallelFor(nodes, [&settings, time](std::size_t i, Node& n) {
            const Settings& s = settings[i];
            if (!s.isPaused) n.SetLocalPosition(s.startPosition + s.startDirection * std::sin(time * s.speed));
        }, {}, batch);
        auto rotate = Jobs::ScheduleParallelFor(
            nodes,
            [&settings, dt](std::size_t i, Node& n) {
                const Settings& s = settings[i];
                if (s.isPaused) return;
                float a = s.angleSpeed * DEG2RAD * dt;
                n.SetLocalRotation(glm::normalize(n.Rotation()) * Quat(std::cos(a / 2), 0, std::sin(a / 2), 0));
            },
            move, batch);
        rotate.Complete();
    }
    state.SetItemsProcessed(state.iterations() * count);
    World::Get().Clear();
    Jobs::SetWorkerCount(before);
}
void BM_ObstacleJobs(benchmark::State& state) { ObstacleJobs(state, 1000); }
BENCHMARK(BM_ObstacleJobs)
    ->Arg(0)
    ->Arg(3)
    ->Arg(std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1))
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The same at other grains (the second argument): where workers start to win. Each thread
// runs the same ranges frame after frame, so the nodes stay in its core's cache.
void BM_ObstacleJobsByGrain(benchmark::State& state) { ObstacleJobs(state, 1000, static_cast<std::size_t>(state.range(1))); }
BENCHMARK(BM_ObstacleJobsByGrain)
    ->Args({0, 128})
    ->Args({1, 128})
    ->Args({3, 128})
    ->Args({3, 256})
    ->Args({3, 64})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The obstacles of a real stage: a few dozen. With workers this must not be slower than inline.
void BM_ObstacleJobsOfAStage(benchmark::State& state) { ObstacleJobs(state, 40); }
BENCHMARK(BM_ObstacleJobsOfAStage)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
