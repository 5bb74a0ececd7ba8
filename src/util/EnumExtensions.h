#pragma once
// Functions over enumeration types: a type check, the list of declared values and a flag test.
// They are generic over any T so that a wrong type argument is reported the way the game reports
// it, by a logged error and a neutral result, never by an exception. EnumExtensions is an inline
// namespace: Korvex::Extensions::IsFlagSet names the same function.
#include <spdlog/spdlog.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "util/EnumValues.h"

namespace Korvex::Extensions {

namespace detail {
// A readable, namespace-qualified name for a type ("game::LevelType", "int").
std::string Demangle(const char* mangled);
}  // namespace detail

template <class T>
std::string TypeName() {
    return detail::Demangle(typeid(T).name());
}

inline namespace EnumExtensions {

// True when T is an enumeration; otherwise logs "Type <name> is not an enum!" and returns false.
template <class T>
bool CheckIsEnum() {
    if constexpr (std::is_enum_v<T>) {
        return true;
    } else {
        spdlog::error("Type " + TypeName<T>() + " is not an enum!");
        return false;
    }
}

// Every declared value of T in declaration order (a view of EnumValues<T>), or nothing when T is
// not an enumeration. `value` only selects T.
template <class T>
std::optional<std::span<const T>> EnumToArray(T value = T{}) {
    (void)value;
    if constexpr (!std::is_enum_v<T>) {
        CheckIsEnum<T>();
        return std::nullopt;
    } else {
        static_assert(HasEnumValues<T>,
                      "list the declared values of this enumeration in a EnumValues<T> specialisation");
        return std::span<const T>(EnumValues<T>::values);
    }
}

// The same values as a new list, or nothing when T is not an enumeration.
template <class T>
std::optional<std::vector<T>> EnumToList(T value = T{}) {
    auto values = EnumToArray<T>(value);
    if (!values) return std::nullopt;
    return std::vector<T>(values->begin(), values->end());
}

// True when the 64-bit AND of the two values is not zero; false (and the error of CheckIsEnum)
// when T is not an enumeration.
template <class T>
bool IsFlagSet(T value, T flag) {
    if constexpr (!std::is_enum_v<T>) {
        (void)value;
        (void)flag;
        CheckIsEnum<T>();
        return false;
    } else {
        auto v = static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(value));
        auto f = static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(flag));
        return (v & f) != 0;
    }
}

}  // namespace EnumExtensions
}  // namespace Korvex::Extensions
