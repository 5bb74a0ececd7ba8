#pragma once
// Easing: the 22 easing curves used by timers and hand-written animations. Each maps a time in
// [0, duration] to a progress that is 0 at the start and 1 at the end. Time is not clamped:
// beyond `duration` the polynomial curves extrapolate and the circular ones give NaN, so callers
// keep the time in range themselves (a Timer without repeat stops at or just past its total).
#include <cstdint>

#include "util/EnumValues.h"

namespace Korvex {

enum class EaseType : std::int32_t {
    Linear = 0,
    InSine = 1,
    OutSine = 2,
    InOutSine = 3,
    InQuad = 4,
    OutQuad = 5,
    InOutQuad = 6,
    InCubic = 7,
    OutCubic = 8,
    InOutCubic = 9,
    InQuart = 10,
    OutQuart = 11,
    InOutQuart = 12,
    InQuint = 13,
    OutQuint = 14,
    InOutQuint = 15,
    InExpo = 16,
    OutExpo = 17,
    InOutExpo = 18,
    InCirc = 19,
    OutCirc = 20,
    InOutCirc = 21,
};

namespace Easing {

// Progress of `easeType` at `time` of `duration`. A value outside the declared types eases
// linearly. The exponential curves are pinned to exactly 0 at the start and 1 at the end, where
// their formulas alone would stop short by 2^-10.
float Ease(float time, float duration, EaseType easeType);

}  // namespace Easing
}  // namespace Korvex

template <>
struct Korvex::Extensions::EnumValues<Korvex::EaseType> {
    using E = Korvex::EaseType;
    static constexpr std::array values{
        E::Linear,     E::InSine,  E::OutSine,  E::InOutSine,  E::InQuad,  E::OutQuad,
        E::InOutQuad,  E::InCubic, E::OutCubic, E::InOutCubic, E::InQuart, E::OutQuart,
        E::InOutQuart, E::InQuint, E::OutQuint, E::InOutQuint, E::InExpo,  E::OutExpo,
        E::InOutExpo,  E::InCirc,  E::OutCirc,  E::InOutCirc,
    };
};
