/*
 * Both forms delegate to the engine's vector Lerp, the static one once for each end of the range.
 */
#include "util/Vector3MinMax.h"

namespace Korvex {

engine::Vec3 Vector3MinMax::Lerp(float t) const { return engine::Lerp(min, max, t); }

Vector3MinMax Vector3MinMax::Lerp(const Vector3MinMax& a, const Vector3MinMax& b, float t) {
    return Vector3MinMax(engine::Lerp(a.min, b.min, t), engine::Lerp(a.max, b.max, t));
}

}  // namespace Korvex
