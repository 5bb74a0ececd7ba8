#pragma once
// EnumValues<T>: the declared values of an enumeration, in declaration order.
//
// C++ cannot list the members of an enumeration, so every enumeration that is listed at run time
// (EnumToArray, EnumToList) says what it holds by specialising this trait next to its declaration:
//
//   template <> struct Korvex::Extensions::EnumValues<game::LevelType> {
//       static constexpr std::array values{game::LevelType::Simple, game::LevelType::Coins, ...};
//   };
//
// The primary template is left undefined: listing an enumeration that has no specialisation is a
// compile error rather than a silently empty list.
#include <array>
#include <concepts>

namespace Korvex::Extensions {

template <class T>
struct EnumValues;

template <class T>
concept HasEnumValues = requires {
    { EnumValues<T>::values.size() } -> std::convertible_to<std::size_t>;
};

}  // namespace Korvex::Extensions
