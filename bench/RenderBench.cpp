#include <benchmark/benchmark.h>

#include <spdlog/spdlog.h>

#include "core/GameLogic.h"
#include "engine/Camera.h"
#include "engine/render/DrawList.h"
#include "progression/AddressableManager.h"
#include "runner/GameSession.h"
#include "support/TempDir.h"

namespace {

// The stage `stage` ready for the first throw and a second on, as the starting stage of a session;
// false when it never became ready.
bool ReadyStage(runner::GameSession& session, const char* stage) {
    engine::Camera::SetScreenSize(1080, 1920);
    session.LoadGameScene(false);
    game::AddressableManager::Instance()->startingLevel = stage;
    for (int frame = 0; frame < 600 && game::GameLogic::GetGameState() != game::GameState::WaitInput; ++frame) session.Step();
    for (int frame = 0; frame < 60; ++frame) session.Step();
    return engine::Camera::Main() && game::GameLogic::GetGameState() == game::GameState::WaitInput;
}

void Count(benchmark::State& state, const engine::DrawList& list) {
    state.counters["draw_calls"] = list.DrawCalls();
    state.counters["renderers"] = list.stats.renderers;
    state.counters["culled"] = list.stats.culled;
    state.counters["particles"] = static_cast<double>(list.particles.size());
    state.counters["shadows"] = static_cast<double>(list.shadows.size());
    state.counters["glyphs"] = static_cast<double>(list.glyphs.size());
}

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
    if (!ReadyStage(session, stage)) {
        state.SkipWithError("the stage did not become ready");
        return;
    }
    engine::Camera* camera = engine::Camera::Main();
    engine::DrawList list;
    for (auto _ : state) {
        if (simulate) session.Step();
        engine::BuildDrawList(*camera, list);
        benchmark::DoNotOptimize(list.instances.data());
    }
    Count(state, list);
}
BENCHMARK_CAPTURE(BM_RenderedFrameCpu, simple, "level_0260", true)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK_CAPTURE(BM_RenderedFrameCpu, boss, "test_stage_boss", true)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK_CAPTURE(BM_RenderedFrameCpu, drawListOnly, "level_0260", false)->Unit(benchmark::kMicrosecond);

// One frame's draw list of a stage in play in high and in low quality, the frame stepped on
// each time so that the puck's dust comes and goes as in play; the step is left out of the
// figure. Low quality builds fewer particles and no shadows: it must never cost more.
void BM_DrawListByQuality(benchmark::State& state, bool high) {
    spdlog::set_level(spdlog::level::warn);
    testsupport::TempDir dir;
    runner::SessionSettings settings;
    settings.seed = 5;
    settings.dataDir = dir.Path();
    settings.highQuality = high;
    runner::GameSession session(settings);
    if (!ReadyStage(session, "level_0260")) {
        state.SkipWithError("the stage did not become ready");
        return;
    }
    engine::Camera* camera = engine::Camera::Main();
    engine::DrawList list;
    for (auto _ : state) {
        state.PauseTiming();
        session.Step();
        state.ResumeTiming();
        engine::BuildDrawList(*camera, list);
        benchmark::DoNotOptimize(list.instances.data());
    }
    Count(state, list);
}
BENCHMARK_CAPTURE(BM_DrawListByQuality, high, true)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK_CAPTURE(BM_DrawListByQuality, low, false)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
