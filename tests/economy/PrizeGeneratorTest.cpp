/*
 * Checks the odds of the prize draw and the cases in which nothing can be drawn. Groups are put in
 * a shared table, by Init or by hand, then Analyze sums their weights, and Generate picks a group
 * by its weight and a variant within it by the variant's own. The odds are measured by drawing
 * tens of thousands of times from a fixed seed and comparing the shares.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "economy/PrizeGenerator.h"
#include "engine/Random.h"

using namespace game;

namespace {

class PrizeGeneratorTest : public ::testing::Test {
protected:
    // The table is static and Init adds to it, so groups from an earlier test would change the
    // odds. The fixed seed makes each run draw the same prizes.
    void SetUp() override {
        PrizeGenerator::ResetForTests();
        engine::Random::InitState(20240611);
    }
    void TearDown() override { PrizeGenerator::ResetForTests(); }

    // How often each coin amount comes out over `draws` single-chest draws.
    static std::map<int, double> CoinFrequencies(int draws) {
        std::map<int, int> counts;
        for (int i = 0; i < draws; ++i) {
            auto prizes = PrizeGenerator::Generate(1);
            EXPECT_EQ(prizes.size(), 1u);
            // EXPECT_EQ does not stop the loop, so an empty draw must be skipped before its first
            // prize is read.
            if (prizes.empty()) continue;
            EXPECT_EQ(prizes[0]->prizeType, PrizeType::Coin);
            counts[static_cast<const CoinPrize&>(*prizes[0]).value]++;
        }
        std::map<int, double> freq;
        for (auto [value, n] : counts) freq[value] = double(n) / draws;
        return freq;
    }
};

// The default range runs from 10 to 50 in steps of 5, both ends included, which makes nine
// amounts.
TEST_F(PrizeGeneratorTest, TheDefaultRangeGivesNineEquallyLikelyCoinAmounts) {
    PrizeGenerator::Init(CoinPrizeRange{});
    PrizeGenerator::Analyze();

    const PrizeInfo& group = PrizeGenerator::PrizeTable().prizeList.at(0);
    ASSERT_EQ(group.variants.size(), 9u);
    for (const auto& v : group.variants) {
        EXPECT_EQ(v->buttonTemplateName, "CoinPrizeButton");
        EXPECT_EQ(v->randomWeight, 1.0f);
    }

    std::map<int, double> freq = CoinFrequencies(90000);
    ASSERT_EQ(freq.size(), 9u);
    // The map is sorted by amount, so the values must come in the order 10, 15, 20 up to 50. A
    // missing or extra amount would throw the sequence off.
    int expected = 10;
    for (auto [value, f] : freq) {
        EXPECT_EQ(value, expected);
        EXPECT_NEAR(f, 1.0 / 9, 0.006) << value;
        expected += 5;
    }
}

TEST_F(PrizeGeneratorTest, EachCellOfADrawHoldsOneOfTheTablesOwnPrizes) {
    PrizeGenerator::Init(CoinPrizeRange{});
    PrizeGenerator::Analyze();
    const auto& variants = PrizeGenerator::PrizeTable().prizeList[0].variants;

    auto prizes = PrizeGenerator::Generate(6);

    ASSERT_EQ(prizes.size(), 6u);
    for (const auto& p : prizes) {
        bool fromTable = false;
        // Compares pointers, not amounts: a draw hands out the table's own prize objects, so a
        // copy with the same value would fail.
        for (const auto& v : variants) fromTable |= (v == p);
        EXPECT_TRUE(fromTable);
    }
}

// Weights is the sum of the group weights, 1 + 1, while WeightList holds the sum of the variant
// weights for each group, 9 and 9. An amount now stands in both groups, so its chance is 2 × 1/2 ×
// 1/9, still 1/9.
TEST_F(PrizeGeneratorTest, InitTwiceGivesTwoGroupsAndTheSameOdds) {
    PrizeGenerator::Init(CoinPrizeRange{});
    PrizeGenerator::Init(CoinPrizeRange{});
    PrizeGenerator::Analyze();

    EXPECT_EQ(PrizeGenerator::PrizeTable().prizeList.size(), 2u);
    EXPECT_FLOAT_EQ(PrizeGenerator::Weights(), 2.0f);
    EXPECT_EQ(PrizeGenerator::WeightList(), (std::vector<float>{9, 9}));
    for (auto [value, f] : CoinFrequencies(90000)) EXPECT_NEAR(f, 1.0 / 9, 0.006) << value;
}

// The weights add up to 4, so the chances are 1/4 and 3/4. The group is built by hand because Init
// gives its variants equal weights.
TEST_F(PrizeGeneratorTest, VariantsWeightedOneAndThreeComeOutAQuarterAndThreeQuartersOfTheTime) {
    PrizeInfo group;
    group.randomWeight = 1;
    for (auto [value, weight] : {std::pair{100, 1.0f}, std::pair{200, 3.0f}}) {
        auto prize = std::make_shared<CoinPrize>();
        prize->value = value;
        prize->randomWeight = weight;
        group.variants.push_back(prize);
    }
    PrizeGenerator::PrizeTable().prizeList.push_back(group);
    PrizeGenerator::Analyze();

    std::map<int, double> freq = CoinFrequencies(40000);
    EXPECT_NEAR(freq[100], 0.25, 0.01);
    EXPECT_NEAR(freq[200], 0.75, 0.01);
}

// Group weights 3 and 1 give chances of 3/4 and 1/4. With a single variant in each group, the
// amount drawn tells which group was picked.
TEST_F(PrizeGeneratorTest, GroupsAreDrawnByTheirWeights) {
    for (auto [value, weight] : {std::pair{1, 3.0f}, std::pair{2, 1.0f}}) {
        PrizeInfo group;
        group.randomWeight = weight;
        auto prize = std::make_shared<CoinPrize>();
        prize->value = value;
        prize->randomWeight = 5;  // The variant weights do not change the odds of a group.
        group.variants.push_back(prize);
        PrizeGenerator::PrizeTable().prizeList.push_back(group);
    }
    PrizeGenerator::Analyze();

    std::map<int, double> freq = CoinFrequencies(40000);
    EXPECT_NEAR(freq[1], 0.75, 0.01);
    EXPECT_NEAR(freq[2], 0.25, 0.01);
}

TEST_F(PrizeGeneratorTest, NothingCanBeDrawnFromAnEmptyGroupOrBeforeAnalyze) {
    EXPECT_TRUE(PrizeGenerator::Generate(3).empty());  // Empty table.

    PrizeGenerator::Init(CoinPrizeRange{});
    EXPECT_TRUE(PrizeGenerator::Generate(3).empty());  // Not analysed yet.

    PrizeGenerator::ResetForTests();
    // The start lies above the end, so the group is added but has no variants.
    PrizeGenerator::Init(CoinPrizeRange{60, 50, 5});
    PrizeGenerator::Analyze();
    EXPECT_TRUE(PrizeGenerator::PrizeTable().prizeList.at(0).variants.empty());
    EXPECT_TRUE(PrizeGenerator::Generate(3).empty());
}

TEST_F(PrizeGeneratorTest, AStepThatIsNotPositiveBuildsAnEmptyGroupInsteadOfLoopingForever) {
    PrizeGenerator::Init(CoinPrizeRange{10, 50, 0});
    PrizeGenerator::Init(CoinPrizeRange{10, 50, -5});
    PrizeGenerator::Analyze();
    ASSERT_EQ(PrizeGenerator::PrizeTable().prizeList.size(), 2u);
    EXPECT_TRUE(PrizeGenerator::PrizeTable().prizeList[0].variants.empty());
    EXPECT_TRUE(PrizeGenerator::Generate(2).empty());
}

// The amounts are INT_MAX - 10, INT_MAX - 5 and INT_MAX. One more step of 5 would overflow an int,
// so the loop has to end without computing it.
TEST_F(PrizeGeneratorTest, ARangeEndingAtTheLargestIntStopsThere) {
    PrizeGenerator::Init(CoinPrizeRange{INT_MAX - 10, INT_MAX, 5});
    const auto& variants = PrizeGenerator::PrizeTable().prizeList.at(0).variants;
    ASSERT_EQ(variants.size(), 3u);
    EXPECT_EQ(static_cast<const CoinPrize&>(*variants[2]).value, INT_MAX);
}

}  // namespace
