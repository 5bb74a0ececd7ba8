#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <vector>

#include "core/GameLogic.h"
#include "engine/World.h"
#include "engine/bt/BehaviorTreeOwner.h"
#include "progression/AddressableManager.h"
#include "runner/GameSession.h"
#include "support/TempDir.h"

namespace {

// The game scene's own trees (the screens' flow, the coin timer, the offers) ticked once each,
// as a frame ticks them, with a coin level in play and its timer counting down: the busiest
// moment of the flow, when one tree formats the clock's text on every tick.
void BM_TickTheGameScenesTrees(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    testsupport::TempDir dir;
    runner::SessionSettings settings;
    settings.seed = 7;
    settings.dataDir = dir.Path();
    runner::GameSession session(settings);
    session.LoadGameScene(false);
    game::AddressableManager::Instance()->startingLevel = "test_stage_coins_timeout";
    auto held = [] { return game::GameLogic::GetDiskState() == game::DiskState::Rotation; };
    for (int frame = 0; frame < 1200 && !held(); ++frame) session.Step();
    game::GameLogic::Instance()->ThrowDisk();
    for (int frame = 0; frame < 30; ++frame) session.Step();
    std::vector<engine::bt::BehaviorTree*> trees;
    for (auto* owner : engine::World::Get().FindObjectsOfType<engine::bt::BehaviorTreeOwner>())
        if (owner->Tree() && owner->Tree()->IsRunning()) trees.push_back(owner->Tree());
    if (trees.empty()) state.SkipWithError("no tree of the game scene is running");
    for (auto _ : state)
        for (engine::bt::BehaviorTree* t : trees) benchmark::DoNotOptimize(t->Tick());
    state.counters["trees"] = static_cast<double>(trees.size());
    spdlog::set_level(spdlog::level::info);
}
BENCHMARK(BM_TickTheGameScenesTrees)->Unit(benchmark::kMicrosecond);

}  // namespace
