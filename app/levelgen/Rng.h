#pragma once
// Rng: the generator's own random numbers (SplitMix64), so a seed gives the same stages with
// every standard library; the standard distributions are not the same everywhere.
#include <cstdint>
#include <string>

namespace levelgen {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed) {}

    // A stream of its own for each stage: the seed mixed with the stage's name, so adding a
    // level to the description leaves every other stage as it was. A variant picks another
    // layout for the same stage.
    static Rng ForStage(std::uint64_t seed, const std::string& name, int variant) {
        std::uint64_t h = 1469598103934665603ull;  // FNV-1a
        for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
        return Rng((seed + static_cast<std::uint64_t>(variant) * 0xD1B54A32D192ED03ull) * 0x9E3779B97F4A7C15ull ^ h);
    }

    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [0, 1)
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // [lo, hi] both included.
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    bool Chance(double p) { return Unit() < p; }
    // The generator works on a grid of quarter units: readable numbers in the stage files.
    double Grid(double lo, double hi) { return static_cast<double>(Int(static_cast<int>(lo * 4), static_cast<int>(hi * 4))) / 4.0; }

private:
    std::uint64_t _state;
};

}  // namespace levelgen
