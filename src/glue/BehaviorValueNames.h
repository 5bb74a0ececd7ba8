#pragma once
// The names of the global tree variables the game shares with the designers' trees.
namespace game::BehaviorValueNames {

// Whether a gift is due after the level just won (bool; written at the end of a simple level).
inline constexpr const char* GIFT_AVAILABLE = "GiftAvailable";
// The coin level's time in seconds (float; written when a coin level has loaded).
inline constexpr const char* TIMER_VALUE = "TimerValue";
// Declared for the trees; the game does not write it.
inline constexpr const char* CUP_COUNT = "CupCount";

}  // namespace game::BehaviorValueNames
