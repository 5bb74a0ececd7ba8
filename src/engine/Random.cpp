/*
 * Produces replayable random numbers from a 64-bit seed. The shared draws make sure a seed is set
 * and then use one process-wide stream, which turns raw 64-bit output into integers, floats and
 * points. The same seed and the same order of calls give the same results.
 */
#include "engine/Random.h"

#include <cmath>

namespace engine {

namespace {

struct State {
    std::uint64_t seed = 0;
    RandomStream stream;
};

State& G() {
    static State state = [] {
        State st;
        return st;
    }();
    return state;
}

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

bool g_seeded = false;

// A draw before InitState uses seed 0, so such a run repeats too.
void EnsureSeeded() {
    if (!g_seeded) Random::InitState(0);
}

}  // namespace

RandomStream::RandomStream(std::uint64_t seed) {
    std::uint64_t x = seed;
    // Consecutive SplitMix outputs differ, so the state is never all zero, from which Next would
    // return 0 for ever.
    for (auto& v : _s) v = SplitMix(x);
}

void Random::InitState(std::uint64_t seed) {
    State& st = G();
    st.seed = seed;
    st.stream = RandomStream(seed);
    g_seeded = true;
}

std::uint64_t Random::Seed() { return G().seed; }

std::uint64_t Random::Next() {
    EnsureSeeded();
    return G().stream.Next();
}

int Random::Range(int min, int max) {
    EnsureSeeded();
    return G().stream.Range(min, max);
}

float Random::Value() {
    EnsureSeeded();
    return G().stream.Value();
}

float Random::Range(float min, float max) {
    EnsureSeeded();
    return G().stream.Range(min, max);
}

Vec2 Random::InsideUnitCircle() {
    EnsureSeeded();
    return G().stream.InsideUnitCircle();
}

std::uint64_t RandomStream::Next() {
    auto& s = _s;
    std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int RandomStream::Range(int min, int max) {
    // An empty range returns without using up a draw.
    if (max <= min) return min;
    // Unbiased: reject the top sliver of the 64-bit space that does not divide evenly.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    std::uint64_t r;
    do r = Next();
    while (r >= limit);
    // For min -2 and max 3 the span is 5, r % 5 is 0 to 4, and the result is -2 to 2.
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float RandomStream::Value() {
    // 2^24 + 1 equally likely steps, so both 0 and 1 can come out.
    constexpr std::uint64_t STEPS = (1ull << 24) + 1;
    std::uint64_t limit = UINT64_MAX - (UINT64_MAX % STEPS);
    std::uint64_t r;
    do r = Next();
    while (r >= limit);
    // Remainders run from 0 to 16777216: 8388608 gives 0.5 and the top one exactly 1.
    return static_cast<float>(static_cast<double>(r % STEPS) / double(1ull << 24));
}

float RandomStream::Range(float min, float max) { return min + (max - min) * Value(); }

Vec2 RandomStream::InsideUnitCircle() {
    // Polar form with sqrt for a uniform density over the disc.
    float angle = Value() * 6.2831853f;
    // A draw of 0.25 gives radius 0.5, so a quarter of the points fall in the quarter of the area
    // inside it.
    float radius = std::sqrt(Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

}  // namespace engine
