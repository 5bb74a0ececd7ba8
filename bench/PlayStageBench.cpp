#include <benchmark/benchmark.h>

#include <filesystem>

#include <spdlog/spdlog.h>

#include "runner/GameSession.h"
#include "engine/Time.h"
#include "runner/StageRunner.h"
#include "support/TempDir.h"

namespace {

// One stage played headless from its load to its end by the bot, the whole program's work
// (loading, physics, game logic, the bot's traces) on the fixed timestep.
void BM_PlayStageWithBot(benchmark::State& state, const char* stage) {
    spdlog::set_level(spdlog::level::warn);
    testsupport::TempDir dir;
    double gameSeconds = 0;
    for (auto _ : state) {
        runner::SessionSettings settings;
        settings.seed = 7;
        settings.dataDir = dir.Path();
        runner::GameSession session(settings);
        runner::StageSettings stageSettings;
        stageSettings.stage = stage;
        stageSettings.bot = true;
        runner::StageRunner run(session, stageSettings);
        runner::LevelReport report = run.Run();
        gameSeconds = engine::Time::FrameTime();
        benchmark::DoNotOptimize(report.throws);
    }
    state.counters["game_s"] = gameSeconds;
}
BENCHMARK_CAPTURE(BM_PlayStageWithBot, goal, "test_stage_goal")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayStageWithBot, obstacles, "test_stage_obstacles")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayStageWithBot, coins, "test_stage_coins")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayStageWithBot, boss, "test_stage_boss")->Unit(benchmark::kMillisecond);

}  // namespace
