/*
 * Computes eased progress for every curve of the enumeration. Both public overloads lead to one
 * evaluator, which rejects invalid eases, deals with the flash curves, pins the two ends and only
 * then picks a formula. The shape helpers therefore see progress strictly between 0 and 1, and
 * some of them would miss the exact ends by themselves.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float HALF_PI = PI * 0.5f;
constexpr float TWO_PI = PI * 2.0f;

// Four parabolas of equal curvature, each shifted to its own centre and lifted so that it peaks or
// lands in the right place. For t = 0.5 the second applies: t becomes about -0.0455 and the result
// is 0.765625. N is D squared, which makes the first arc reach 1 at t = 1 / D.
float OutBounce(float t) {
    constexpr float N = 7.5625f;
    constexpr float D = 2.75f;
    float v;
    if (t < 1.0f / D) {
        v = N * t * t;
    } else if (t < 2.0f / D) {
        t -= 1.5f / D;
        v = N * t * t + 0.75f;
    } else if (t < 2.5f / D) {
        t -= 2.25f / D;
        v = N * t * t + 0.9375f;
    } else {
        t -= 2.625f / D;
        v = N * t * t + 0.984375f;
    }
    // The touch-downs land on 1 up to rounding; a bounce never passes its end.
    return std::min(v, 1.0f);
}

// The out curve mirrored in both time and value.
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Elastic curves: an exponentially decaying sine. With an amplitude of at least 1 the phase
// shift makes the wave start on 0 (In) or end on 1 (Out).
float ElasticShift(float& amplitude, float period) {
    // Raised through the reference so that the caller's wave uses the same amplitude as the shift;
    // below 1, asin would get an argument above 1 and return NaN. Amplitude 1 with period 0.3
    // gives a shift of 0.075, a quarter of a wave.
    if (amplitude < 1.0f) amplitude = 1.0f;
    return period / TWO_PI * std::asin(1.0f / amplitude);
}

float InElastic(float t, float a, float p) {
    float s = ElasticShift(a, p);
    float u = t - 1.0f;
    return -(a * std::exp2(10.0f * u) * std::sin((u - s) * TWO_PI / p));
}

float OutElastic(float t, float a, float p) {
    float s = ElasticShift(a, p);
    return a * std::exp2(-10.0f * t) * std::sin((t - s) * TWO_PI / p) + 1.0f;
}

float InOutElastic(float t, float a, float p) {
    float s = ElasticShift(a, p);
    // Runs from -1 to 1, so the decay is weakest in the middle, where both halves meet at 0.5.
    float u = t * 2.0f - 1.0f;
    float wave = a * std::sin((u - s) * TWO_PI / p);
    if (u < 0.0f) return -0.5f * std::exp2(10.0f * u) * wave;
    return 0.5f * std::exp2(-10.0f * u) * wave + 1.0f;
}

// Negative while t is below s / (s + 1), about 0.63 with the default overshoot: this is the pull
// back before the start.
float InBack(float t, float s) { return t * t * ((s + 1.0f) * t - s); }

float OutBack(float t, float s) {
    float u = t - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}

// Both halves give 0.5 at the midpoint whatever the overshoot, so the curve has no jump there.
float InOutBack(float t, float s) {
    float c = s * 1.525f;
    float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * (u * u * ((c + 1.0f) * u - c));
    u -= 2.0f;
    return 0.5f * (u * u * ((c + 1.0f) * u + c) + 2.0f);
}

// In / Out / InOut of the power curves t^n.
float InPow(float t, int n) { return std::pow(t, static_cast<float>(n)); }
float OutPow(float t, int n) { return 1.0f - std::pow(1.0f - t, static_cast<float>(n)); }
float InOutPow(float t, int n) {
    // The factor scales the first half to end on 0.5: for n = 3, 4 * 0.125. At t = 0.25 the cubic
    // gives 0.0625, and at t = 0.75 the mirrored half gives 0.9375.
    if (t < 0.5f) return std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n));
    return 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(n)) * 0.5f;
}

// One flash pass shaped by the flash flavour.
float FlashShape(Ease ease, float u) {
    // clang-format off
    switch (ease) {
        case Ease::InFlash: return u * u;
        case Ease::OutFlash: return 1.0f - (1.0f - u) * (1.0f - u);
        case Ease::InOutFlash: return InOutPow(u, 2);
        default: return u;
    }
    // clang-format on
}

// Halves round away from zero, so 2.5 means 3 flashes; zero and negative values become 1.
int FlashCount(float overshootOrAmplitude) {
    return std::max(1, static_cast<int>(std::lround(overshootOrAmplitude)));
}

// Splits progress into equal passes and shapes the fraction within the current one. With 3 linear
// passes, t = 0.4 is 0.2 into the second pass, which runs backwards and gives 0.8.
float FlashValue(Ease ease, float t, int count) {
    float f = t * static_cast<float>(count);
    int pass = std::min(static_cast<int>(f), count - 1);
    float shaped = FlashShape(ease, f - static_cast<float>(pass));
    return pass % 2 == 0 ? shaped : 1.0f - shaped;  // even passes go out, odd ones come back
}

// Relies on the four flash eases standing next to each other in the enumeration.
bool IsFlash(Ease ease) { return ease >= Ease::Flash && ease <= Ease::InOutFlash; }

float Evaluate(Ease ease, float t, float a, float p, bool defaults) {
    // Checked before the end shortcuts, so an invalid ease throws at t = 0 or 1 as well.
    if (!IsValidEase(ease)) {
        throw std::out_of_range("Ease value out of range: " + std::to_string(static_cast<int>(ease)));
    }
    // Must come before the common end handling, which would return 1 at the end even for an even
    // flash count.
    if (IsFlash(ease)) {
        int count = defaults ? EASE_FLASH_COUNT : FlashCount(a);
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return count % 2 == 1 ? 1.0f : 0.0f;
        return FlashValue(ease, t, count);
    }
    // Exact ends for every curve: the formulas of Expo, Elastic and Bounce are off by a few ulps
    // (or by 2^-10) there.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;

    // The parameter `a` means something different for each family of curves. An explicit overshoot
    // of 0 is taken as given and turns InBack into t cubed, whereas a period of 0 or less selects
    // the default, as dividing by it would break the elastic formulas.
    float overshoot = defaults ? EASE_BACK_OVERSHOOT : a;
    float amplitude = defaults ? EASE_ELASTIC_AMPLITUDE : a;
    bool defaultPeriod = defaults || p <= 0.0f;

    // clang-format off
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * HALF_PI);
        case Ease::OutSine: return std::sin(t * HALF_PI);
        case Ease::InOutSine: return -0.5f * (std::cos(PI * t) - 1.0f);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2.0f);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return InPow(t, 5);
        case Ease::OutQuint: return OutPow(t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        // Just above t = 0 this is already about 2^-10, a tiny step up from the pinned 0.
        case Ease::InExpo: return std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t < 0.5f) return 0.5f * std::exp2(20.0f * t - 10.0f);
            return 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            float u = -2.0f * t + 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case Ease::InElastic: return InElastic(t, amplitude, defaultPeriod ? EASE_ELASTIC_PERIOD : p);
        case Ease::OutElastic: return OutElastic(t, amplitude, defaultPeriod ? EASE_ELASTIC_PERIOD : p);
        case Ease::InOutElastic:
            return InOutElastic(t, amplitude, defaultPeriod ? EASE_ELASTIC_INOUT_PERIOD : p);
        case Ease::InBack: return InBack(t, overshoot);
        case Ease::OutBack: return OutBack(t, overshoot);
        case Ease::InOutBack: return InOutBack(t, overshoot);
        case Ease::InBounce: return InBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        // Two half-size bounces joined at 0.5: t = 0.25 gives half of InBounce(0.5), about 0.117.
        case Ease::InOutBounce:
            if (t < 0.5f) return 0.5f * InBounce(t * 2.0f);
            return 0.5f * OutBounce(t * 2.0f - 1.0f) + 0.5f;
        default: return t;  // the flashes are handled above
    }
    // clang-format on
}

}  // namespace

// Holds as long as the enumeration counts up from 0 without gaps and InOutFlash stays last, since
// EASE_COUNT is derived from it.
bool IsValidEase(Ease ease) {
    auto v = static_cast<std::int32_t>(ease);
    return v >= 0 && v < EASE_COUNT;
}

// The two zeros are never used as shapes, because the flag selects the defaults.
float EaseValue(Ease ease, float t) { return Evaluate(ease, t, 0.0f, 0.0f, true); }

float EaseValue(Ease ease, float t, float overshootOrAmplitude, float period) {
    return Evaluate(ease, t, overshootOrAmplitude, period, false);
}

}  // namespace engine
