#include "util/FloatMinMax.h"

#include <cmath>

#include "engine/Math.h"
#include "engine/Random.h"

namespace Korvex {

float FloatMinMax::Random() const { return engine::Random::Range(min, max); }

float FloatMinMax::Random(engine::RandomStream& random) const { return random.Range(min, max); }

float FloatMinMax::Lerp(float t) const {
    // A factor that is not a number reads as the start of the range, so no NaN leaves here.
    if (std::isnan(t)) t = 0;
    return min + (max - min) * engine::Clamp01(t);
}

float FloatMinMax::Lerp(const FloatMinMax& x, const FloatMinMax& dependency, float value) {
    // An empty dependency has nothing to map from: the target's start stands for all of it.
    if (dependency.IsEmpty()) return x.Lerp(0);
    return x.Lerp((value - dependency.min) / (dependency.max - dependency.min));
}

bool FloatMinMax::IsEmpty() const {
    float span = max - min;
    return span == 0 || !std::isfinite(span);
}

}  // namespace Korvex
