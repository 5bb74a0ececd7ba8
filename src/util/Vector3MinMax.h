#pragma once
// Vector3MinMax: a pair of points used as a range (the camera's left and right limits at one
// edge of its region), interpolated component-wise.
#include "engine/Math.h"

namespace Korvex {

struct Vector3MinMax {
    engine::Vec3 min{0, 0, 0};
    engine::Vec3 max{0, 0, 0};

    Vector3MinMax() = default;
    Vector3MinMax(const engine::Vec3& minValue, const engine::Vec3& maxValue)
        : min(minValue), max(maxValue) {}

    // The point between min and max at t, clamped to [0, 1].
    engine::Vec3 Lerp(float t) const;
    // A range whose ends interpolate a's ends towards b's, t clamped to [0, 1].
    static Vector3MinMax Lerp(const Vector3MinMax& a, const Vector3MinMax& b, float t);

    friend bool operator==(const Vector3MinMax&, const Vector3MinMax&) = default;
};

}  // namespace Korvex
