#include <benchmark/benchmark.h>

#include <spdlog/spdlog.h>

#include "core/GameLogic.h"
#include "engine/Camera.h"
#include "engine/render/DrawList.h"
#include "progression/AddressableManager.h"
#include "runner/GameSession.h"
#include "support/TempDir.h"

namespace {

// The main thread's cost of one rendered frame of a stage in play: the frame of the game
// (physics, game logic, camera, effects) plus culling and building the draw list. The GPU's
// share, which runs beside it, is not in the figure. The stage is the starting stage, the puck
// spinning on its player as it does between throws.
void BM_RenderedFrameCpu(benchmark::State& state, const char* stage, bool simulate) {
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
    engine::DrawList list;
    for (auto _ : state) {
        if (simulate) session.Step();
        engine::BuildDrawList(*camera, list);
        benchmark::DoNotOptimize(list.instances.data());
    }
    state.counters["draw_calls"] = list.DrawCalls();
    state.counters["renderers"] = list.stats.renderers;
    state.counters["culled"] = list.stats.culled;
    state.counters["particles"] = static_cast<double>(list.particles.size());
    state.counters["glyphs"] = static_cast<double>(list.glyphs.size());
}
BENCHMARK_CAPTURE(BM_RenderedFrameCpu, simple, "level_0260", true)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK_CAPTURE(BM_RenderedFrameCpu, boss, "test_stage_boss", true)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK_CAPTURE(BM_RenderedFrameCpu, drawListOnly, "level_0260", false)->Unit(benchmark::kMicrosecond);

}  // namespace
