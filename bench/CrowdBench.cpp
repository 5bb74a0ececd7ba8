#include <benchmark/benchmark.h>

#include <spdlog/spdlog.h>

#include "core/GameLogic.h"
#include "crowd/CrowdComponents.h"
#include "crowd/CrowdSystems.h"
#include "engine/Camera.h"
#include "engine/ecs/EntityComponents.h"
#include "engine/ecs/EntityWorld.h"
#include "engine/jobs/Jobs.h"
#include "engine/render/DrawList.h"
#include "progression/AddressableManager.h"
#include "runner/GameSession.h"
#include "support/TempDir.h"

namespace {

using namespace engine::ecs;

// A world seating `viewers` viewers and their shadows, spawned as the systems do.
void Seat(EntityWorld& world, int viewers) {
    EntityManager& em = world.Entities();
    game::CrowdSystems::AddTo(world);
    Entity templ = em.Create();
    em.Add(templ, Prefab{});
    em.Add(templ, Position{});
    for (int i = 0; i < viewers; ++i) {
        game::CrowdSpawnData s;
        s.groupID = 1 + i / 1000;
        s.duration = 0.25f + 0.0005f * static_cast<float>(i % 401);
        s.height = 0.6f;
        s.scale = 0.5f;
        s.jumpStrength = {0.25f, 1};
        s.shadowSizeRange = {0.5f, 1.2f};
        s.viewerTemplate = templ;
        s.shadowTemplate = templ;
        s.initPosition = {static_cast<float>(i % 100), 2, static_cast<float>(i / 100)};
        em.Add(em.Create(), s);
    }
    world.RunInitialization();
    world.RunSimulation(1.0f / 60);
    world.RunInitialization();
}

// The crowd's per-frame work, per viewer: every viewer's jump, then every shadow scaled for its
// viewer, completed, as the default world runs them in a frame; with no workers (the frame's
// own thread) and with the default job workers.
// Which of the two systems a run times.
enum Parts { JUMP = 1, SHADOW = 2, BOTH = 3 };

void CrowdSystemsPerViewer(benchmark::State& state, int parts) {
    const int viewers = static_cast<int>(state.range(0));
    const int workers = static_cast<int>(state.range(1));
    const int before = engine::Jobs::WorkerCount();
    engine::Jobs::SetWorkerCount(workers);
    {
        EntityWorld world;
        Seat(world, viewers);
        auto& jump = world.GetOrCreateSystem<game::CrowdJumpSystem>();
        auto& shadows = world.GetOrCreateSystem<game::CrowdShadowScaleSystem>();
        float distance = 0;
        for (auto _ : state) {
            distance = distance > 20 ? 0 : distance + 0.1f;
            if (parts & JUMP) jump.Schedule(world, distance, 20);
            if (parts & SHADOW) shadows.OnUpdate(world);
            world.CompleteJobs();
        }
        state.counters["ns_per_viewer"] = benchmark::Counter(
            static_cast<double>(viewers) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
    engine::Jobs::SetWorkerCount(before);
}
void BM_CrowdJumpAndShadow(benchmark::State& state) { CrowdSystemsPerViewer(state, BOTH); }
void BM_CrowdJumpOnly(benchmark::State& state) { CrowdSystemsPerViewer(state, JUMP); }
void BM_CrowdShadowOnly(benchmark::State& state) { CrowdSystemsPerViewer(state, SHADOW); }
void CrowdSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"viewers", "workers"})->Args({10000, 0})->Args({100000, 0})->Args({10000, 3})->Args({100000, 3});
    b->UseRealTime()->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_CrowdJumpAndShadow)->Apply(CrowdSizes);
BENCHMARK(BM_CrowdJumpOnly)->Apply(CrowdSizes);
BENCHMARK(BM_CrowdShadowOnly)->Apply(CrowdSizes);

// The main thread's cost of one rendered frame of a generated stage in play with its stands
// full, as RenderedFrameCpu measures it (the frame of the game, the crowd's systems, culling and
// the draw list), and the draw calls it costs.
void BM_CrowdStageFrameCpu(benchmark::State& state, const char* stage) {
    spdlog::set_level(spdlog::level::warn);
    testsupport::TempDir dir;
    runner::SessionSettings settings;
    settings.seed = 5;
    settings.dataDir = dir.Path();
    runner::GameSession session(settings);
    engine::Camera::SetScreenSize(1080, 1920);
    session.LoadGameScene(false);
    game::AddressableManager::Instance()->startingLevel = stage;
    for (int frame = 0; frame < 600 && game::GameLogic::GetGameState() != game::GameState::WaitInput; ++frame) session.Step();
    for (int frame = 0; frame < 60; ++frame) session.Step();
    engine::Camera* camera = engine::Camera::Main();
    if (!camera || game::GameLogic::GetGameState() != game::GameState::WaitInput) {
        state.SkipWithError("the stage did not become ready");
        return;
    }
    int viewers = 0;
    EntityWorld::Default().Entities().ForEach<game::ViewerData>([&](Entity, game::ViewerData&) { ++viewers; });
    engine::DrawList list;
    for (auto _ : state) {
        session.Step();
        engine::BuildDrawList(*camera, list);
        benchmark::DoNotOptimize(list.instances.data());
    }
    state.counters["draw_calls"] = list.DrawCalls();
    state.counters["viewers"] = viewers;
    state.counters["instances"] = list.stats.instances;
    state.counters["ns_per_viewer"] = benchmark::Counter(
        viewers > 0 ? static_cast<double>(viewers) * 1e-9 : 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_CrowdStageFrameCpu, simple, "level_0260")->Unit(benchmark::kMicrosecond)->Iterations(600);
// The boss stages have the most rows: five at the far end and four at each side.
BENCHMARK_CAPTURE(BM_CrowdStageFrameCpu, fullStands, "boss_level_0032")->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
