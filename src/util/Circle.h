#pragma once
// Circle: a disc in the plane from which random points are drawn (the spread of a flying icon's
// control points).
#include "engine/Math.h"

namespace engine {
class RandomStream;
}

namespace Korvex {

struct Circle {
    engine::Vec2 center{0, 0};
    float radius = 0.0f;

    Circle() = default;
    Circle(const engine::Vec2& centerValue, float radiusValue) : center(centerValue), radius(radiusValue) {}

    // A uniformly distributed point of the disc, from the shared generator.
    engine::Vec2 GetPointInside() const;
    // The same from a generator of the caller's (see RandomStream).
    engine::Vec2 GetPointInside(engine::RandomStream& random) const;
};

}  // namespace Korvex
