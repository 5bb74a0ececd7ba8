#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/GameEvents.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/bt/Composites.h"
#include "glue/GlueTasks.h"

namespace {

// A screen-flow tree of 20 nodes as a game scene holds them: past its first event, it waits in
// a parallel on five branches (event actions, a condition polled every tick, a selector).
const char* SCREEN_FLOW = R"({"root": {"task": "Repeat", "fields": {"repeatForever": true}, "children": [
  {"task": "Sequence", "children": [
    {"task": "FirstLoadEndEvent"},
    {"task": "Parallel", "fields": {"successPolicy": 0}, "children": [
      {"task": "Sequence", "children": [
        {"task": "DiskGrabbedEvent"},
        {"task": "SetTextIntFormatted", "fields": {"value": 3}},
        {"task": "Wait", "fields": {"seconds": 0.5}}]},
      {"task": "Sequence", "children": [
        {"task": "TimerStarted"},
        {"task": "SetFloatText", "fields": {"value": {"global": "TimerValue"}}}]},
      {"task": "UntilSuccess", "children": [{"task": "OnLevelEndEvent", "fields": {"levelEndType": 5}}]},
      {"task": "Selector", "children": [
        {"task": "OnFirstThrowEvent"},
        {"task": "GameStateEvent", "fields": {"onState": 4}}]},
      {"task": "Sequence", "children": [
        {"task": "LevelReadyEvent", "fields": {"levelType": 2}},
        {"task": "LevelEndEvent", "fields": {"levelEndType": 3}}]}]}]}]}})";

// Eight such trees ticked once each per iteration: the trees' share of one frame.
void BM_TickEightWaitingTrees(benchmark::State& state) {
    game::GameEvents::ClearAllListeners();
    game::RegisterGlueTasks();
    auto definition = std::make_shared<engine::bt::TreeDefinition>(
        engine::bt::ParseTree(engine::data::Json::parse(SCREEN_FLOW), "bench.tree.json"));
    std::vector<std::unique_ptr<engine::bt::BehaviorTree>> trees;
    for (int i = 0; i < 8; ++i) {
        trees.push_back(std::make_unique<engine::bt::BehaviorTree>(definition));
        trees.back()->Start();
    }
    game::GameEvents::OnFirstLoadEnd();
    for (auto& t : trees) t->Tick();
    // Every tree must now wait in its parallel, not be running through its loop.
    for (auto& t : trees)
        if (!t->TasksOf<engine::bt::Parallel>().front()->IsRunning()) state.SkipWithError("a tree is not waiting");
    for (auto _ : state)
        for (auto& t : trees) benchmark::DoNotOptimize(t->Tick());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(trees.size()));
    trees.clear();
    game::GameEvents::ClearAllListeners();
}
BENCHMARK(BM_TickEightWaitingTrees)->Unit(benchmark::kMicrosecond);

}  // namespace
