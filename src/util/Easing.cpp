/*
 * Converts a time into eased progress with one closed formula per curve. The time is first
 * normalised in four ways: t over the whole duration, d over half of it, and h and e, which are d
 * shifted down by 1 and 2. The switch then picks a formula on these or on the raw time. No state
 * is kept between calls, so the order of calls does not matter.
 */
#include "util/Easing.h"

#include <cmath>
#include <limits>

namespace Korvex::Easing {

namespace {

constexpr float HALF_PI = 1.5707964f;
constexpr float PI = 3.1415927f;
// The smallest positive float (a denormal, 1.401298E-45): |x| < EPSILON holds only for x == 0,
// so the expo curves hit their ends exactly without a tolerance that would bend them elsewhere.
constexpr float EPSILON = std::numeric_limits<float>::denorm_min();

// Evaluated in double and rounded once, as the curves were tuned with.
float Cos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
float Sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float Sqrt(float x) { return static_cast<float>(std::sqrt(static_cast<double>(x))); }
float Pow2(float x) { return static_cast<float>(std::pow(2.0, static_cast<double>(x))); }

}  // namespace

float Ease(float time, float duration, EaseType easeType) {
    // These divisions run for every curve, Linear included, so `duration` must not be zero: 0 / 0
    // would make t and d NaN.
    const float t = time / duration;
    // The in-out curves run their first half on d in [0, 1) and their second on d in [1, 2].
    const float d = time / (duration * 0.5f);
    const float h = d - 1.0f;
    const float e = d - 2.0f;

    switch (easeType) {
        case EaseType::Linear:
            return t;
        case EaseType::InSine:
            return 1.0f - Cos(t * HALF_PI);
        case EaseType::OutSine:
            return Sin(t * HALF_PI);
        case EaseType::InOutSine:
            return -0.5f * (Cos(time * PI / duration) - 1.0f);
        case EaseType::InQuad:
            return t * t;
        case EaseType::OutQuad:
            // Mirror of InQuad: at t = 0.5 this gives -0.5 * -1.5 = 0.75, where InQuad gives 0.25.
            return -t * (t - 2.0f);
        case EaseType::InOutQuad:
            if (d < 1.0f) return 0.5f * d * d;
            // Joins the first half at d = 1: h = 0 gives -0.5 * -1 = 0.5, and h = 1 at the end
            // gives 1.
            return -0.5f * (h * (h - 2.0f) - 1.0f);
        case EaseType::InCubic:
            return t * t * t;
        case EaseType::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case EaseType::InOutCubic:
            if (d < 1.0f) return 0.5f * d * d * d;
            return 0.5f * (e * e * e + 2.0f);
        case EaseType::InQuart:
            return t * t * t * t;
        case EaseType::OutQuart: {
            const float u = t - 1.0f;
            // An even power drops the sign of u, so it is subtracted from 1; the odd powers keep
            // the sign and are added.
            return 1.0f - u * u * u * u;
        }
        case EaseType::InOutQuart:
            if (d < 1.0f) return 0.5f * d * d * d * d;
            return -0.5f * (e * e * e * e - 2.0f);
        case EaseType::InQuint:
            return t * t * t * t * t;
        case EaseType::OutQuint: {
            const float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case EaseType::InOutQuint:
            if (d < 1.0f) return 0.5f * d * d * d * d * d;
            return 0.5f * (e * e * e * e * e + 2.0f);
        case EaseType::InExpo:
            // Only the start needs pinning: at t = 1 the exponent is 0 and the formula gives
            // exactly 1.
            if (std::abs(time) < EPSILON) return 0.0f;
            return Pow2(10.0f * (t - 1.0f));
        case EaseType::OutExpo:
            if (std::abs(time - duration) < EPSILON) return 1.0f;
            return 1.0f - Pow2(-10.0f * time / duration);
        case EaseType::InOutExpo:
            if (std::abs(time) < EPSILON) return 0.0f;
            if (std::abs(time - duration) < EPSILON) return 1.0f;
            // Both halves meet at d = 1, where the power is 1: 0.5 * 1 here and 0.5 * (2 - 1)
            // below.
            if (d < 1.0f) return 0.5f * Pow2(10.0f * (d - 1.0f));
            return 0.5f * (2.0f - Pow2(-10.0f * (d - 1.0f)));
        case EaseType::InCirc:
            return -(Sqrt(1.0f - t * t) - 1.0f);
        case EaseType::OutCirc: {
            const float u = t - 1.0f;
            return Sqrt(1.0f - u * u);
        }
        case EaseType::InOutCirc:
            if (d < 1.0f) return -0.5f * (Sqrt(1.0f - d * d) - 1.0f);
            return 0.5f * (Sqrt(1.0f - e * e) + 1.0f);
    }
    // Reached only by a value with no case. Leaving out a default label lets the compiler warn
    // when a new enumerator is not handled above.
    return t;
}

}  // namespace Korvex::Easing
