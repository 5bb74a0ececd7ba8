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

    constexpr FloatMinMax() = default;
    constexpr FloatMinMax(float minValue, float maxValue) : min(minValue), max(maxValue) {}

    // Uniform pick from the shared generator, both ends included.
    float Random() const;
    // The same from a generator of the caller's (see RandomStream).
    float Random(engine::RandomStream& random) const;
    // min + (max - min) * t, with t clamped to [0, 1] (a NaN t counts as 0).
    float Lerp(float t) const;
    // Maps `value` from the range `dependency` onto the range `x`, clamped at both ends. An
    // empty dependency (min == max) has nothing to map from and gives x.min; content that loads
    // such a range is told so where it loads (IsEmpty).
    static float Lerp(const FloatMinMax& x, const FloatMinMax& dependency, float value);
    // No width to divide by: min == max (or an end that is not a finite number).
    bool IsEmpty() const;

    friend bool operator==(const FloatMinMax&, const FloatMinMax&) = default;
};

// Scene data writes a range as {"min": a, "max": b}; a missing end keeps the value it had (the
// component's default), not zero.
inline void to_json(nlohmann::json& j, const FloatMinMax& r) { j = nlohmann::json{{"min", r.min}, {"max", r.max}}; }
inline void from_json(const nlohmann::json& j, FloatMinMax& r) {
    r.min = j.value("min", r.min);
    r.max = j.value("max", r.max);
}

}  // namespace Korvex
