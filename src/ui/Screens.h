#pragma once
// Screens: the game's screens by the names that tools, reports and designers use, each with
// the scene object of the game scene whose Panel is that screen. A screen is up while that
// panel is shown and its object active. A flow routes to a screen by its name here, and goes on
// without it when a game scene lacks its object.
#include <array>
#include <string_view>
#include <vector>

namespace game {

struct ScreenInfo {
    std::string_view name;         // "level-complete"
    std::string_view panelObject;  // the game scene's object with the screen's Panel
};

inline constexpr std::array<ScreenInfo, 10> SCREENS{{
    {"level-complete", "CompleteLevel"},
    {"level-failed", "LevelFailed"},
    {"continue", "Continue"},
    {"key-chest", "KeyChest"},
    {"tournament", "Tournament"},
    {"boss-end", "BossEnd"},
    {"bonus-end", "BonusEnd"},
    {"gift", "Gift"},
    {"store", "Store"},
    {"settings", "Settings"},
}};

// The screen of that name, or nullptr.
const ScreenInfo* FindScreen(std::string_view name);
// The screens up now in the active scenes, in the order of SCREENS.
std::vector<const ScreenInfo*> ShownScreens();

}  // namespace game
