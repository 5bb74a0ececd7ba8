#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/text/TextSystem.h"

namespace {

using engine::TextAlignment;
using engine::TextLayout;
using engine::TextStyle;
using engine::TextSystem;

TextStyle Centred() {
    TextStyle style;
    style.lineHeight = 0.48f;
    style.alignment = TextAlignment::Center;
    return style;
}

// The renderer lays out every text every frame: one 12-character text again, glyphs and
// layout already made (the per-frame cost of a shirt number or the goal text).
void BM_LayoutTwelveCharactersRepeated(benchmark::State& state) {
    TextSystem::Reset();
    TextLayout layout;
    engine::LayoutText("Shots left 7", Centred(), layout);
    for (auto _ : state) {
        engine::LayoutText("Shots left 7", Centred(), layout);
        benchmark::DoNotOptimize(layout.quads.data());
    }
    TextSystem::Reset();
}
BENCHMARK(BM_LayoutTwelveCharactersRepeated);

// A 12-character text seen for the first time, its glyphs already in the atlas (a timer whose
// digits change): decoding, kerning and alignment without the cache.
void BM_LayoutTwelveCharactersNew(benchmark::State& state) {
    TextSystem::Reset();
    TextLayout layout;
    engine::LayoutText("Time 0123456789:", Centred(), layout);
    int n = 0;
    std::string text = "Time 00:0000";
    for (auto _ : state) {
        int v = n++;
        for (int i = 11; i >= 8; --i, v /= 10) text[i] = char('0' + v % 10);
        text[6] = char('0' + (n / 10000) % 10);
        engine::LayoutText(text, Centred(), layout);
        benchmark::DoNotOptimize(layout.quads.data());
    }
    TextSystem::Reset();
}
BENCHMARK(BM_LayoutTwelveCharactersNew);

// The digits 0-9 rasterised and packed for the first time, fonts already open.
void BM_RasteriseTenDigitsCold(benchmark::State& state) {
    TextLayout layout;
    for (auto _ : state) {
        state.PauseTiming();
        TextSystem::Reset();
        TextSystem::Get().Fonts();
        state.ResumeTiming();
        engine::LayoutText("0123456789", Centred(), layout);
        benchmark::DoNotOptimize(layout.quads.data());
    }
    TextSystem::Reset();
}
BENCHMARK(BM_RasteriseTenDigitsCold)->Unit(benchmark::kMicrosecond);

}  // namespace
