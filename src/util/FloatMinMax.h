#pragma once
// FloatMinMax: a range of floats set in the scene data (a speed range, a reward range, the rise
// time of a viewer), read as a random pick or as an interpolation.
#include <nlohmann/json.hpp>

namespace engine {
class RandomStream;
}

namespace Korvex {

struct FloatMinMax {
    float min = 0.0f;
    float max = 0.0f;

    FloatMinMax() = default;
    FloatMinMax(float minValue, float maxValue) : min(minValue), max(maxValue) {}

    // Uniform pick from the shared generator, both ends included.
    float Random() const;
    // The same from a generator of the caller's (see RandomStream).
    float Random(engine::RandomStream& random) const;
    // min + (max - min) * t, with t clamped to [0, 1].
    float Lerp(float t) const;
    // Maps `value` from the range `dependency` onto the range `x`, clamped at both ends. A
    // dependency with min == max divides by zero; such ranges are not to be configured.
    static float Lerp(const FloatMinMax& x, const FloatMinMax& dependency, float value);

    friend bool operator==(const FloatMinMax&, const FloatMinMax&) = default;
};

// Scene data writes a range as {"min": a, "max": b}; a missing end keeps its value.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(FloatMinMax, min, max)

}  // namespace Korvex
