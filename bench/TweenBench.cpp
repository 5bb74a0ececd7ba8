#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/Tween.h"

namespace {

using engine::Tweens;
using engine::UpdateClock;

// 10,000 float tweens running at once (endless, so none drops out), one frame update per
// iteration: the cost of a busy screen per frame.
void BM_UpdateTenThousandTweens(benchmark::State& state) {
    Tweens::Reset();
    std::vector<float> values(10000, 0.0f);
    for (float& v : values) Tweens::To(&v, 1.0f, 2.0f).SetLoops(-1, engine::LoopType::Yoyo);
    for (auto _ : state) {
        Tweens::Update(UpdateClock::Frame, 1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
    Tweens::Reset();
}
BENCHMARK(BM_UpdateTenThousandTweens)->Unit(benchmark::kMicrosecond);

// One tween created, configured and completed per iteration (slots are reused).
void BM_CreateAndCompleteTween(benchmark::State& state) {
    Tweens::Reset();
    float v = 0.0f;
    int completes = 0;
    for (auto _ : state) {
        engine::Tween t = Tweens::To(&v, 1.0f, 0.5f).SetId("bench").OnComplete([&completes] { ++completes; });
        t.Complete();
    }
    benchmark::DoNotOptimize(completes);
    Tweens::Reset();
}
BENCHMARK(BM_CreateAndCompleteTween);

// A panel-like sequence of three tweens built, run to its end by the next update, and swept.
void BM_CreateAndRunSequence(benchmark::State& state) {
    Tweens::Reset();
    float a = 0, b = 0, c = 0;
    for (auto _ : state) {
        Tweens::NewSequence()
            .Insert(0.0f, Tweens::To(&a, 1.0f, 0.2f))
            .Insert(0.1f, Tweens::To(&b, 1.0f, 0.2f))
            .Insert(0.2f, Tweens::To(&c, 1.0f, 0.2f))
            .SetId(42);
        Tweens::Update(UpdateClock::Frame, 1.0f);
    }
    benchmark::DoNotOptimize(a + b + c);
    Tweens::Reset();
}
BENCHMARK(BM_CreateAndRunSequence);

}  // namespace
