#pragma once
// Integer arithmetic that stops at the ends of the type instead of wrapping round. Counters that
// are saved, and numbers that come from the remote configuration, can sit at the top or the
// bottom of int; one more level, one more throw or one more percent must leave them there, not
// turn them into their opposite (and signed overflow is undefined behaviour besides).
#include <cstdint>
#include <limits>
#include <type_traits>

namespace Korvex {

// a + b, held at the type's minimum or maximum when the true sum lies beyond it.
template <class T>
constexpr T SaturatingAdd(T a, T b) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>, "for signed integers");
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// a - b, held at the type's minimum or maximum when the true difference lies beyond it.
template <class T>
constexpr T SaturatingSub(T a, T b) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>, "for signed integers");
    T difference{};
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// `value` as an int, held at int's ends; NaN gives 0. For results computed in floating point.
constexpr int SaturatingToInt(double value) {
    if (!(value == value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace Korvex
