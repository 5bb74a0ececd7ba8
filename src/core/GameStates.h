#pragma once
// The enumerations every subsystem shares. Game states are single bits so that a set of
// them (GameStateCombined) fits in one integer.
#include <cstdint>

#include "util/EnumValues.h"

namespace game {

enum class GameState : std::int32_t { Halted = 1, WaitInput = 2, WinLevel = 4, Loose = 8 };

// The same names used as a set: any OR-combination of GameState values.
enum class GameStateCombined : std::int32_t { Halted = 1, WaitInput = 2, WinLevel = 4, Loose = 8 };

enum class DiskState : std::int32_t { Halted = 0, Begin = 1, Flight = 2, Rotation = 3, SlowDown = 4 };

enum class LevelType : std::int32_t { Simple = 0, Coins = 1, Boss = 2 };

enum class LevelEndType : std::int32_t { Default = 0, Cases = 1, Coins = 2, Boss = 3, Gift = 4, Loose = 5 };

constexpr GameStateCombined operator|(GameStateCombined a, GameStateCombined b) {
    return static_cast<GameStateCombined>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

// True when the game state `s` belongs to the set `m`.
constexpr bool Contains(GameStateCombined m, GameState s) {
    return (static_cast<std::int64_t>(m) & static_cast<std::int64_t>(s)) != 0;
}

const char* ToString(GameState s);
const char* ToString(DiskState s);
const char* ToString(LevelType t);
const char* ToString(LevelEndType t);

namespace LevelTypeExtensions {
constexpr bool IsSimple(LevelType t) { return t == LevelType::Simple; }
constexpr bool IsCoins(LevelType t) { return t == LevelType::Coins; }
constexpr bool IsBoss(LevelType t) { return t == LevelType::Boss; }
}  // namespace LevelTypeExtensions

}  // namespace game

// The declared values, for the enumeration functions of the utility library.
template <>
struct Korvex::Extensions::EnumValues<game::GameState> {
    static constexpr std::array values{game::GameState::Halted, game::GameState::WaitInput,
                                       game::GameState::WinLevel, game::GameState::Loose};
};
template <>
struct Korvex::Extensions::EnumValues<game::GameStateCombined> {
    static constexpr std::array values{game::GameStateCombined::Halted, game::GameStateCombined::WaitInput,
                                       game::GameStateCombined::WinLevel, game::GameStateCombined::Loose};
};
template <>
struct Korvex::Extensions::EnumValues<game::DiskState> {
    static constexpr std::array values{game::DiskState::Halted, game::DiskState::Begin,
                                       game::DiskState::Flight, game::DiskState::Rotation,
                                       game::DiskState::SlowDown};
};
template <>
struct Korvex::Extensions::EnumValues<game::LevelType> {
    static constexpr std::array values{game::LevelType::Simple, game::LevelType::Coins,
                                       game::LevelType::Boss};
};
template <>
struct Korvex::Extensions::EnumValues<game::LevelEndType> {
    static constexpr std::array values{game::LevelEndType::Default, game::LevelEndType::Cases,
                                       game::LevelEndType::Coins,   game::LevelEndType::Boss,
                                       game::LevelEndType::Gift,    game::LevelEndType::Loose};
};
