// The obstacle controller with 1,000 moving sticks (each with a body and two caps below it):
// its motion on its own (the poses read, computed by the jobs and written back), and whole
// frames of a stage that holds nothing else. The argument is the number of job workers besides
// the main thread; 0 runs the jobs on the main thread.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "engine/Loop.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/jobs/Jobs.h"
#include "level/MoveObstacle.h"
#include "level/ObstacleController.h"

namespace {

using engine::Jobs;
using engine::SceneObject;
using engine::Vec3;
using game::ObstacleController;

constexpr int OBSTACLES = 1000;

// A stage of moving sticks, registered with the controller by the frames already run.
void MakeStage(engine::Loop& loop, int count = OBSTACLES) {
    engine::World::Get().Clear();
    SceneObject* stage = SceneObject::Create("Stage");
    stage->GetNode().SetPosition(Vec3(0, 0, 120));
    for (int i = 0; i < count; ++i) {
        SceneObject* o = SceneObject::Create("Stick");
        o->GetNode().SetParent(&stage->GetNode(), false);
        o->GetNode().SetLocalPosition(Vec3(static_cast<float>(i % 50), 0, static_cast<float>(i / 50) * 3.0f));
        for (const char* part : {"Body", "LeftCap", "RightCap"})
            SceneObject::Create(part)->GetNode().SetParent(&o->GetNode(), false);
        auto* m = o->AddComponent<game::MoveObstacle>();
        m->speed = 1.0f + 0.001f * static_cast<float>(i);
        m->amplitude = Vec3(2, 0, 0);
        m->angularSpeed = 90;
    }
    loop.RunFrames(2);
}

void ControllerJobs(benchmark::State& state, int count, std::size_t batch) {
    const int before = Jobs::WorkerCount();
    Jobs::SetWorkerCount(static_cast<int>(state.range(0)));
    engine::Loop loop;
    MakeStage(loop, count);
    ObstacleController* controller = ObstacleController::Instance();
    float time = 0;
    for (auto _ : state) {
        time += 1.0f / 60.0f;
        controller->MoveAll(time, 1.0f / 60.0f, batch);
    }
    state.SetItemsProcessed(state.iterations() * count);
    engine::World::Get().Clear();
    Jobs::SetWorkerCount(before);
}

void BM_ObstacleControllerJobs(benchmark::State& state) {
    ControllerJobs(state, OBSTACLES, ObstacleController::MOTION_BATCH);
}
BENCHMARK(BM_ObstacleControllerJobs)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void BM_ObstacleControllerFrame(benchmark::State& state) {
    const int before = Jobs::WorkerCount();
    Jobs::SetWorkerCount(static_cast<int>(state.range(0)));
    engine::Loop loop;
    MakeStage(loop);
    for (auto _ : state) loop.Step();
    state.SetItemsProcessed(state.iterations() * OBSTACLES);
    engine::World::Get().Clear();
    Jobs::SetWorkerCount(before);
}
// The controller's jobs at other grains (the second argument, obstacles a batch).
void BM_ObstacleControllerJobsByGrain(benchmark::State& state) {
    ControllerJobs(state, OBSTACLES, static_cast<std::size_t>(state.range(1)));
}
BENCHMARK(BM_ObstacleControllerJobsByGrain)
    ->Args({3, 32})
    ->Args({3, 64})
    ->Args({3, 128})
    ->Args({3, 256})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The moving obstacles of a real stage, a few dozen: with workers never slower than inline.
void BM_ObstacleControllerJobsOfAStage(benchmark::State& state) {
    ControllerJobs(state, 40, ObstacleController::MOTION_BATCH);
}
BENCHMARK(BM_ObstacleControllerJobsOfAStage)->Arg(0)->Arg(3)->UseRealTime()->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_ObstacleControllerFrame)->Arg(0)->Arg(4)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
