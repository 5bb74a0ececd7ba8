// The level manager's pure rules: level numbers from scene names, the number after a number,
// and the shift that joins a new stage onto the one behind.
#include <gtest/gtest.h>

#include "progression/LevelManager.h"

namespace {

using game::LevelManager;

struct NameCase {
    const char* name;
    bool ok;
    int number;
};

class ParseScenePath : public ::testing::TestWithParam<NameCase> {};

TEST_P(ParseScenePath, TheNumberAfterTheLastUnderscore) {
    int number = -1;
    EXPECT_EQ(LevelManager::ParseScenePath(GetParam().name, number), GetParam().ok) << GetParam().name;
    EXPECT_EQ(number, GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Names, ParseScenePath,
                         ::testing::Values(NameCase{"level_0010", true, 10}, NameCase{"coins_level_0130", true, 130},
                                           NameCase{"boss_level_0001", true, 1}, NameCase{"level_10", true, 10},
                                           NameCase{"level_x", false, 0}, NameCase{"level0010", false, 0},
                                           NameCase{"stage_0010", false, 0}, NameCase{"level_12ab", false, 0},
                                           NameCase{"level_", false, 0}));

TEST(GetNumberAfterNumber, TheNextTheLastOrTheFirst) {
    std::vector<int> list{10, 30, 20};
    EXPECT_EQ(LevelManager::GetNumberAfterNumber(10, list), 30);
    EXPECT_EQ(LevelManager::GetNumberAfterNumber(30, list), 20);
    EXPECT_EQ(LevelManager::GetNumberAfterNumber(20, list), 20);  // the last stays
    EXPECT_EQ(LevelManager::GetNumberAfterNumber(1, list), 10);   // not in the list: its first
    EXPECT_EQ(LevelManager::GetNumberAfterNumber(0, {}), 1);
    EXPECT_EQ(LevelManager::GetNumberIndex(20, list), 2);
    EXPECT_EQ(LevelManager::GetNumberIndex(5, list), -1);
}

TEST(CalculateDeltaZ, ANewStageOfDepthSixtyAfterOneOfForty) {
    auto behind = engine::Bounds::FromMinMax({-10, 0, -20}, {10, 0, 20});
    auto next = engine::Bounds::FromMinMax({-10, 0, -30}, {10, 0, 30});
    float dZ = LevelManager::CalculateDeltaZ(next, behind);
    EXPECT_FLOAT_EQ(dZ, -50);
    EXPECT_FLOAT_EQ(behind.Max().z + dZ, next.Min().z);  // the far edge behind meets the near edge
}

}  // namespace
