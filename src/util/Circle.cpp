/*
 * Scales a random point of the unit disc by the radius, then shifts it to the centre.
 */
#include "util/Circle.h"

#include "engine/Random.h"

namespace Korvex {

engine::Vec2 Circle::GetPointInside() const { return center + engine::Random::InsideUnitCircle() * radius; }

engine::Vec2 Circle::GetPointInside(engine::RandomStream& random) const {
    return center + random.InsideUnitCircle() * radius;
}

}  // namespace Korvex
