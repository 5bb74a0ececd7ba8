// Heap allocations per steady frame of a stage in play without the bot: the puck spins round
// the first player and nothing is tapped. Every allocation of the program (on any thread) is
// counted by the replaced operator new below; the figure is the `allocs_per_frame` counter.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <spdlog/spdlog.h>

#include "engine/Time.h"
#include "runner/GameSession.h"
#include "runner/StageRunner.h"
#include "support/TempDir.h"

namespace {
std::atomic<std::uint64_t> g_allocations{0};
}  // namespace

// The replaced operators below pair malloc with free; the compiler, seeing them inlined into one
// another, takes them for the standard pair and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// The frames measured come after a second of play, once every buffer has reached its size.
void BM_SteadyFrameAllocations(benchmark::State& state, const char* stage) {
    spdlog::set_level(spdlog::level::warn);
    testsupport::TempDir dir;
    runner::SessionSettings settings;
    settings.seed = 7;
    settings.dataDir = dir.Path();
    runner::GameSession session(settings);
    runner::StageSettings stageSettings;
    stageSettings.stage = stage;
    stageSettings.maxGameSeconds = 20;  // the frames measured may go past it: the run then ends
    std::uint64_t allocations = 0;
    stageSettings.onStarted = [&] {
        for (int i = 0; i < 60; ++i) session.Step();
        std::uint64_t before = g_allocations.load();
        for (auto _ : state) session.Step();
        allocations = g_allocations.load() - before;
    };
    runner::StageRunner run(session, stageSettings);
    run.Run();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_SteadyFrameAllocations, goal, "test_stage_goal")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SteadyFrameAllocations, obstacles, "test_stage_obstacles")->Unit(benchmark::kMicrosecond);

}  // namespace
