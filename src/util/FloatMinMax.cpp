#include "util/FloatMinMax.h"

#include "engine/Math.h"
#include "engine/Random.h"

namespace Korvex {

float FloatMinMax::Random() const { return engine::Random::Range(min, max); }

float FloatMinMax::Random(engine::RandomStream& random) const { return random.Range(min, max); }

float FloatMinMax::Lerp(float t) const { return min + (max - min) * engine::Clamp01(t); }

float FloatMinMax::Lerp(const FloatMinMax& x, const FloatMinMax& dependency, float value) {
    return x.Lerp((value - dependency.min) / (dependency.max - dependency.min));
}

}  // namespace Korvex
