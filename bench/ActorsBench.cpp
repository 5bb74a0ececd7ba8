#include <benchmark/benchmark.h>

#include <cmath>

#include "actors/LookAtObject.h"
#include "actors/MeshHelper.h"
#include "engine/Loop.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/jobs/Jobs.h"
#include "engine/render/Mesh.h"

namespace {

// One frame of `range(0)` figures turning to a moving puck, each scheduling its own job, with
// `range(1)` workers (0: on the main thread). A stage has about nine.
void BM_FiguresFaceThePuck(benchmark::State& state) {
    const int figures = static_cast<int>(state.range(0));
    const int saved = engine::Jobs::WorkerCount();
    engine::Jobs::SetWorkerCount(static_cast<int>(state.range(1)));
    engine::World::Get().Clear();
    engine::Loop loop;
    engine::SceneObject* puck = engine::SceneObject::Create("Puck");
    for (int i = 0; i < figures; ++i) {
        engine::SceneObject* player = engine::SceneObject::Create("Player");
        float a = static_cast<float>(i) * 0.37f;
        player->GetNode().SetPosition({std::cos(a) * 8, 0, std::sin(a) * 8});
        engine::SceneObject* body = engine::SceneObject::Create("Body");
        body->GetNode().SetParent(&player->GetNode(), false);
        body->AddComponent<game::LookAtObject>()->SetLookAt(puck);
    }
    float t = 0;
    for (auto _ : state) {
        t += 0.1f;
        puck->GetNode().SetPosition({std::sin(t) * 3, 0, std::cos(t) * 3});
        loop.Step();
    }
    state.SetItemsProcessed(state.iterations() * figures);
    engine::World::Get().Clear();
    engine::Jobs::SetWorkerCount(saved);
}
BENCHMARK(BM_FiguresFaceThePuck)->Args({9, 0})->Args({9, 3})->Args({500, 0})->Args({500, 3})->Unit(benchmark::kMicrosecond);

// The grab ring the level manager builds for every place of a stage.
void BM_CreateGrabRing(benchmark::State& state) {
    for (auto _ : state) {
        auto ring = game::MeshHelper::CreateRing(2.2f, 3.2f, 64, {0, 0.01f, 0.1f});
        benchmark::DoNotOptimize(ring->vertices.data());
    }
}
BENCHMARK(BM_CreateGrabRing);

}  // namespace
