#pragma once
// The standard easing curves of the tweening library. An ease maps the linear progress t of one
// loop (0 at its start, 1 at its end) to the eased progress that is written to the target.
// Every curve returns exactly 0 at t <= 0 and exactly 1 at t >= 1 (the flash curves end on 0
// for an even flash count, see below), whatever rounding the formula itself would give; this is
// what lets a tween land exactly on its end value.
#include <cstdint>

namespace engine {

// The first 22 values follow the same order as the game's own ease table.
// clang-format off
enum class Ease : std::int32_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    // Flashes: the value goes back and forth between start and end `flash count` times, each
    // pass shaped linearly (Flash), accelerating (InFlash), decelerating (OutFlash) or both
    // (InOutFlash). An odd count ends on the end value, an even count back on the start value.
    Flash, InFlash, OutFlash, InOutFlash,
};
// clang-format on

inline constexpr int EASE_COUNT = static_cast<int>(Ease::InOutFlash) + 1;

// Defaults of the shape parameters.
inline constexpr float EASE_BACK_OVERSHOOT = 1.70158f;
inline constexpr float EASE_ELASTIC_AMPLITUDE = 1.0f;
inline constexpr float EASE_ELASTIC_PERIOD = 0.3f;         // In and Out, as a fraction of t
inline constexpr float EASE_ELASTIC_INOUT_PERIOD = 0.45f;  // InOut: 1.5 times longer waves
inline constexpr int EASE_FLASH_COUNT = 1;

// Eased progress with the ease's default shape. Throws std::out_of_range for a value that is
// not an `Ease`.
float EaseValue(Ease ease, float t);

// Eased progress with an explicit shape. `overshootOrAmplitude` is the overshoot of the Back
// curves, the amplitude of the Elastic curves (below 1 counts as 1) and the flash count of the
// Flash curves (rounded, at least 1); `period` is the wave length of the Elastic curves as a
// fraction of t (0 or less means the default). Other curves ignore both.
float EaseValue(Ease ease, float t, float overshootOrAmplitude, float period);

// True for a value inside the enumeration.
bool IsValidEase(Ease ease);

}  // namespace engine
