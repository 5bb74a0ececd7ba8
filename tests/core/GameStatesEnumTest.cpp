/*
 * Checks that the enum helpers list exactly the declared values of the game's state enums and can
 * test single flags inside a combined value.
 */
#include <gtest/gtest.h>

#include "core/GameStates.h"
#include "util/EnumExtensions.h"

using namespace game;
namespace ex = Korvex::Extensions;

namespace {

TEST(GameStatesEnumTest, EnumerationsListTheirDeclaredValues) {
    EXPECT_EQ(*ex::EnumToList<GameState>(), (std::vector<GameState>{GameState::Halted, GameState::WaitInput,
                                                                    GameState::WinLevel, GameState::Loose}));
    EXPECT_EQ(ex::EnumToArray<DiskState>()->size(), 5u);
    EXPECT_EQ(ex::EnumToArray<LevelType>()->back(), LevelType::Boss);
    EXPECT_EQ(ex::EnumToArray<LevelEndType>()->size(), 6u);
    // Only the four single flags are listed; a union such as 12 is not a declared value.
    EXPECT_EQ(ex::EnumToArray<GameStateCombined>()->size(), 4u);
}

TEST(GameStatesEnumTest, ACombinedSetIsTestedWithIsFlagSet) {
    // 12 is 4 + 8, the bits of WinLevel and Loose.
    auto set = static_cast<GameStateCombined>(12);
    EXPECT_TRUE(ex::IsFlagSet(set, GameStateCombined::WinLevel));
    EXPECT_TRUE(ex::IsFlagSet(set, GameStateCombined::Loose));
    EXPECT_FALSE(ex::IsFlagSet(set, GameStateCombined::Halted));
    EXPECT_FALSE(ex::IsFlagSet(set, GameStateCombined::WaitInput));
}

}  // namespace
