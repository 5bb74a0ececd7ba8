#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Loop.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/data/Assets.h"
#include "engine/render/Animator.h"

namespace {

// A dozen players of a stage, as the renderer meets them every frame: most idle, some jumping
// for a win, one falling, each at its own place (so each derives its own phase).
std::vector<engine::Animator*> MakeTwelveFigures() {
    engine::World::Get().Clear();
    engine::Assets::Get().SetContentRoot(RR_CONTENT_DIR);
    std::vector<engine::Animator*> figures;
    for (int i = 0; i < 12; ++i) {
        engine::SceneObject* o = engine::SceneObject::Create("Model");
        o->GetNode().SetPosition({static_cast<float>(i % 4) * 2.5f, 0.9f, static_cast<float>(i / 4) * 3.0f});
        auto* a = o->AddComponent<engine::Animator>();
        a->controller = "Animators/HockeyPlayer";
        if (i % 4 == 1) a->SetTrigger("WinTrigger");
        if (i == 11) a->SetTrigger("FallTrigger");
        figures.push_back(a);
    }
    return figures;
}

// One frame: the animators advance (the loop's update), then the renderer asks each for its
// pose. The loop's own cost for an otherwise empty world is included.
void BM_TwelveFiguresFrameAndPoses(benchmark::State& state) {
    auto figures = MakeTwelveFigures();
    engine::Loop loop;
    loop.Step();
    for (auto _ : state) {
        loop.Step();
        for (engine::Animator* a : figures) {
            engine::Mat4 m = a->PoseMatrix();
            benchmark::DoNotOptimize(m);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(figures.size()));
    engine::World::Get().Clear();
    engine::Assets::Get().Clear();
}
BENCHMARK(BM_TwelveFiguresFrameAndPoses)->Unit(benchmark::kMicrosecond);

// Twelve poses computed afresh: a jump to a new time makes each animator evaluate its tracks
// (and ease between them) once more. This is the work every frame adds per animated figure.
void BM_TwelvePosesComputed(benchmark::State& state) {
    auto figures = MakeTwelveFigures();
    engine::Loop loop;
    loop.RunFrames(3);
    std::vector<std::string> states;
    for (engine::Animator* a : figures) states.push_back(a->CurrentState());
    float t = 0;
    for (auto _ : state) {
        t = t > 0.99f ? 0.0f : t + 0.013f;
        for (std::size_t i = 0; i < figures.size(); ++i) {
            figures[i]->Play(states[i], t);
            engine::Mat4 m = figures[i]->PoseMatrix();
            benchmark::DoNotOptimize(m);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(figures.size()));
    engine::World::Get().Clear();
    engine::Assets::Get().Clear();
}
BENCHMARK(BM_TwelvePosesComputed)->Unit(benchmark::kMicrosecond);

// Twelve poses asked for again within the same frame (a second render pass): the cached path.
void BM_TwelvePosesCached(benchmark::State& state) {
    auto figures = MakeTwelveFigures();
    engine::Loop loop;
    loop.RunFrames(3);
    for (auto _ : state) {
        for (engine::Animator* a : figures) {
            engine::Mat4 m = a->PoseMatrix();
            benchmark::DoNotOptimize(m);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(figures.size()));
    engine::World::Get().Clear();
    engine::Assets::Get().Clear();
}
BENCHMARK(BM_TwelvePosesCached)->Unit(benchmark::kMicrosecond);

}  // namespace
