// The obstacle controller with 1,000 moving sticks (each with a body and two caps below it):
// its two jobs on their own, and whole frames of a stage that holds nothing else. The argument
// is the number of job workers besides the main thread; 0 runs the jobs on the main thread.
#include <benchmark/benchmark.h>

#include <memory>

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
void MakeStage(engine::Loop& loop) {
    engine::World::Get().Clear();
    SceneObject* stage = SceneObject::Create("Stage");
    stage->GetNode().SetPosition(Vec3(0, 0, 120));
    for (int i = 0; i < OBSTACLES; ++i) {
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

void BM_ObstacleControllerJobs(benchmark::State& state) {
    const int before = Jobs::WorkerCount();
    Jobs::SetWorkerCount(static_cast<int>(state.range(0)));
    engine::Loop loop;
    MakeStage(loop);
    ObstacleController* controller = ObstacleController::Instance();
    const engine::TransformAccessArray& nodes = controller->Nodes();
    auto settings = std::make_shared<const ObstacleController::SettingsArray>(*controller->Settings());
    float time = 0;
    for (auto _ : state) {
        time += 1.0f / 60.0f;
        ObstacleController::MoveJob move{time, settings};
        ObstacleController::RotateJob rotate{1.0f / 60.0f, settings};
        auto moved =
            Jobs::ScheduleParallelFor(nodes, [move](std::size_t i, engine::Node& n) { move.Execute(i, n); });
        auto spun = Jobs::ScheduleParallelFor(
            nodes, [rotate](std::size_t i, engine::Node& n) { rotate.Execute(i, n); }, moved);
        spun.Complete();
    }
    state.SetItemsProcessed(state.iterations() * OBSTACLES);
    engine::World::Get().Clear();
    Jobs::SetWorkerCount(before);
}
BENCHMARK(BM_ObstacleControllerJobs)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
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
BENCHMARK(BM_ObstacleControllerFrame)->Arg(0)->Arg(4)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
