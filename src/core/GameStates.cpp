/*
 * Gives the enumerator names as text, the argument's type choosing the overload. The results are
 * string literals, so callers may keep the pointer and must not free it.
 */
#include "core/GameStates.h"

namespace game {

const char* ToString(GameState s) {
    switch (s) {
        case GameState::Halted: return "Halted";
        case GameState::WaitInput: return "WaitInput";
        case GameState::WinLevel: return "WinLevel";
        case GameState::Loose: return "Loose";
    }
    // Reached by a number that is no single enumerator, such as 3 (Halted and WaitInput together)
    // cast to GameState.
    return "?";
}

const char* ToString(DiskState s) {
    switch (s) {
        case DiskState::Halted: return "Halted";
        case DiskState::Begin: return "Begin";
        case DiskState::Flight: return "Flight";
        case DiskState::Rotation: return "Rotation";
        case DiskState::SlowDown: return "SlowDown";
    }
    return "?";
}

const char* ToString(LevelType t) {
    switch (t) {
        case LevelType::Simple: return "Simple";
        case LevelType::Coins: return "Coins";
        case LevelType::Boss: return "Boss";
    }
    return "?";
}

// Names repeat across the enumerations: "Coins" comes from LevelEndType 2 as well as LevelType 1,
// so the text alone doesn't tell them apart.
const char* ToString(LevelEndType t) {
    switch (t) {
        case LevelEndType::Default: return "Default";
        case LevelEndType::Cases: return "Cases";
        case LevelEndType::Coins: return "Coins";
        case LevelEndType::Boss: return "Boss";
        case LevelEndType::Gift: return "Gift";
        case LevelEndType::Loose: return "Loose";
    }
    return "?";
}

}  // namespace game
