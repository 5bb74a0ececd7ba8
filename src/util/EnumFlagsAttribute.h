#pragma once
// EnumFlagsAttribute: marks a serialized enumeration field as a set of flags, so that a scene
// editor offers a multi-choice instead of a single value. It carries no data and changes nothing
// at run time; the game reads such fields with IsFlagSet. C++ has no attributes to reflect on, so
// this is an empty tag type that a component's field description can name next to the field:
//
//   GameStateCombined states{};  // Korvex::EnumFlagsAttribute
//   static constexpr Korvex::EnumFlagsAttribute STATES_ARE_FLAGS{};
namespace Korvex {

struct EnumFlagsAttribute {};

}  // namespace Korvex
