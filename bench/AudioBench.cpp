// The sound's costs: mixing one second of output with several voices (goal: under 1 ms, so the
// audio thread takes a few hundredths of a core), and making every effect at start-up.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/Mixer.h"
#include "sound/SoundLibrary.h"

namespace {

using engine::audio::Mixer;
using engine::audio::SAMPLE_RATE;

// One second in blocks of 1024 frames, as the device asks, with `voices` of the game's loudest
// and longest effects sounding throughout (restarted as they end) at their levels in the game,
// panned apart, every other one pitched (as hits and coin runs are), so the limiter works too.
void BM_MixOneSecond(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    Mixer mixer;
    std::vector<engine::audio::SoundId> ids;
    for (game::SoundEffect e : {game::SoundEffect::GoalHorn, game::SoundEffect::Cheer, game::SoundEffect::LevelComplete})
        ids.push_back(mixer.AddSound(game::SynthesiseEffect(e)));
    std::vector<float> block(1024 * 2);
    int started = 0;
    auto topUp = [&] {
        for (int missing = voices - mixer.ActiveVoices(); missing > 0; --missing, ++started)
            mixer.Play(ids[static_cast<std::size_t>(started) % ids.size()],
                       {.gain = 0.6f,
                        .pan = -1.0f + 2.0f * (started % voices) / voices,
                        .pitch = started % 2 ? 0.9f + 0.02f * (started % 8) : 1.0f,
                        .atFrame = std::nullopt});
    };
    topUp();
    mixer.Mix(block.data(), 1024);
    for (auto _ : state) {
        for (int done = 0; done < SAMPLE_RATE; done += 1024) {
            topUp();
            mixer.Mix(block.data(), 1024);
        }
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["voices"] = voices;
}
BENCHMARK(BM_MixOneSecond)->Arg(4)->Arg(8)->Arg(16)->Arg(24)->Unit(benchmark::kMicrosecond);

// Every effect synthesised, as the windowed game does once at start-up.
void BM_SynthesiseEveryEffect(benchmark::State& state) {
    for (auto _ : state)
        for (const game::SoundEffectInfo& info : game::SOUND_EFFECTS) benchmark::DoNotOptimize(game::SynthesiseEffect(info.effect));
}
BENCHMARK(BM_SynthesiseEveryEffect)->Unit(benchmark::kMillisecond);

}  // namespace
