/*
 * Times the two halves of a scene load separately on one generated stage, so that a slowdown can
 * be placed in parsing or in building objects. MakeStage produces the stage as JSON; one benchmark
 * turns its text into SceneData over and over, the other parses once before its loop and
 * instantiates that same data in a fresh scene each time. Both register the marker component
 * first, since the stage names it by its type string.
 */
#include <benchmark/benchmark.h>

#include "engine/Loop.h"
#include "engine/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneData.h"

using namespace engine;
using namespace engine::data;

namespace {

// One field each of an integer, a float, a vector and a reference, so that a load converts every
// one of these kinds for each item.
class BenchMarker : public Component {
public:
    int value = 0;
    float radius = 1;
    Vec3 offset{0, 0, 0};
    Ref<BenchMarker> next;
};

// 500 objects: 50 groups of one parent and nine children, each with a component and a reference.
Json MakeStage() {
    Json objects = Json::array();
    // Runs on across the groups to keep item ids unique: child 3 of group 2 gets 2 * 9 + 3 = 21,
    // so "c21". Its "next" names that same id, so each item refers to itself.
    int id = 0;
    for (int g = 0; g < 50; ++g) {
        Json group{{"id", "g" + std::to_string(g)}, {"name", "Group"}, {"position", {g, 0, g * 2}}};
        Json children = Json::array();
        for (int c = 0; c < 9; ++c, ++id) {
            children.push_back(Json{
                {"id", "c" + std::to_string(id)},
                {"name", "Item"},
                {"tag", "Coin"},
                {"position", {c, 0, 1}},
                {"components",
                 {{{"type", "BenchMarker"},
                   {"fields",
                    {{"value", id}, {"radius", 0.5}, {"offset", {1, 0, 0}}, {"next", {{"ref", "c" + std::to_string(id)}}}}}}}}});
        }
        group["children"] = children;
        objects.push_back(group);
    }
    return Json{{"objects", objects}};
}

void RegisterMarker() {
    ComponentRegistry::Get()
        .Add<BenchMarker>("BenchMarker")
        .Field("value", &BenchMarker::value)
        .Field("radius", &BenchMarker::radius)
        .Field("offset", &BenchMarker::offset)
        .Field("next", &BenchMarker::next);
}

// The part of a load that runs on the background thread: read text to checked scene data.
void BM_Parse500Objects(benchmark::State& state) {
    RegisterMarker();
    std::string text = MakeStage().dump();
    for (auto _ : state) {
        SceneData d = ParseSceneData(Json::parse(text), "bench");
        benchmark::DoNotOptimize(d.roots.data());
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_Parse500Objects)->Unit(benchmark::kMillisecond);

// The part that runs on the main thread: objects, components, fields, references, Awake/OnEnable.
void BM_Instantiate500Objects(benchmark::State& state) {
    RegisterMarker();
    SceneData d = ParseSceneData(MakeStage(), "bench");
    World::Get().Clear();
    Loop loop;
    for (auto _ : state) {
        Scene* scene = World::Get().CreateScene("bench");
        auto r = Instantiate(d, scene);
        benchmark::DoNotOptimize(r.roots.data());
        // Each stage is removed before the next is built, with the clock stopped so that teardown
        // stays out of the figure.
        state.PauseTiming();
        World::Get().UnloadScene(scene);
        World::Get().EndFrame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_Instantiate500Objects)->Unit(benchmark::kMillisecond);

}  // namespace
