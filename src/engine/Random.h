#pragma once
// The one shared random generator of the program. Seeded once (from --seed) so that a run
// replays exactly; everything random in the game draws from here, on the main thread.
// The generator is written out (xoshiro256**) rather than taken from <random>, whose
// distributions differ between standard libraries.
//
// RandomStream is the same generator as a value of its own, for draws that must leave the shared
// sequence alone: what only decorates the screen (the scatter of icons flying to a counter) may
// not move the numbers the play draws next, or a run with a screen up would play differently.
#include <cstdint>

#include "engine/Math.h"

namespace engine {

class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed = 0);

    // The same draws, with the same ranges, as Random's functions of the same names.
    int Range(int min, int max);
    float Range(float min, float max);
    float Value();
    Vec2 InsideUnitCircle();
    std::uint64_t Next();

private:
    std::uint64_t _s[4] = {0, 0, 0, 0};
};

class Random {
public:
    static void InitState(std::uint64_t seed);
    static std::uint64_t Seed();

    // Uniform integer in [min, max); `min` itself when the range is empty (max <= min).
    static int Range(int min, int max);
    // Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform float in [0, 1], both ends included.
    static float Value();
    // Uniform point inside the unit disc.
    static Vec2 InsideUnitCircle();
    // Raw 64 random bits.
    static std::uint64_t Next();
};

}  // namespace engine
