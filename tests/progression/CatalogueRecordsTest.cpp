/*
 * Checks the ordering of skin and boss records and the reading of catalogue lists from JSON. The
 * comparison tests run pairs through CompareTo() in both directions; the reading test marks the
 * line between input filled up with defaults and input that makes the conversion throw.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "progression/BossList.h"
#include "progression/LevelList.h"
#include "progression/PlayerList.h"

using game::BossInfo;
using game::PerType;
using game::PlayerInfo;

namespace {
// The tables fix only the direction of a result, not its size, so -7 becomes 0 - 1 = -1.
int Sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

TEST(CatalogueRecordsTest, PlayerInfoComparesByNameByteWiseThenByUnlockKind) {
    PlayerInfo a{"", "Player01", PerType::PerCoins, "Player01"};
    EXPECT_EQ(a.CompareTo(&a), 0);
    EXPECT_GT(a.CompareTo(nullptr), 0);
    struct Case {
        PlayerInfo left, right;
        int sign;
    };
    // The first differing byte decides: '1' against '0' puts Player10 after Player09, and 'P'
    // (0x50) comes before 'p' (0x70). A name that begins a longer one sorts first, and the unlock
    // kind counts only between equal names.
    const Case cases[] = {
        {{"", "Player01", PerType::PerCoins, ""}, {"", "Player02", PerType::PerCoins, ""}, -1},
        {{"", "Player10", PerType::PerCoins, ""}, {"", "Player09", PerType::PerCoins, ""}, 1},
        {{"", "Player01", PerType::PerCups, ""}, {"", "player01", PerType::PerCoins, ""}, -1},
        {{"", "Player0", PerType::PerCups, ""}, {"", "Player01", PerType::PerCoins, ""}, -1},
        {{"", "Player01", PerType::PerCoins, ""}, {"", "Player01", PerType::PerKeys, ""}, -1},
        {{"", "Player01", PerType::PerCups, ""}, {"", "Player01", PerType::PerPercent, ""}, 1},
        // Icon and template take no part.
        {{"x", "Player01", PerType::PerKeys, "a"}, {"y", "Player01", PerType::PerKeys, "b"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left.playerName + " vs " + c.right.playerName);
        EXPECT_EQ(Sign(c.left.CompareTo(&c.right)), c.sign);
        // Swapping the sides must flip the sign, because sorting needs an order that agrees with
        // itself.
        EXPECT_EQ(Sign(c.right.CompareTo(&c.left)), -c.sign);
    }
}

TEST(CatalogueRecordsTest, BossInfoComparesBySceneNameThenByBossName) {
    BossInfo a{"", "boss_level_0001", "The Wall"};
    EXPECT_EQ(a.CompareTo(&a), 0);
    EXPECT_GT(a.CompareTo(nullptr), 0);
    struct Case {
        BossInfo left, right;
        int sign;
    };
    // In the first row the boss names alone would give the opposite answer, so the scene name has
    // to be compared first.
    const Case cases[] = {
        {{"", "boss_level_0001", "Zed"}, {"", "boss_level_0002", "Abe"}, -1},
        {{"", "boss_level_0001", "Zed"}, {"", "boss_level_0001", "Abe"}, 1},
        {{"", "Boss_level_0001", "Abe"}, {"", "boss_level_0001", "Abe"}, -1},
        {{"a", "boss_level_0001", "Abe"}, {"b", "boss_level_0001", "Abe"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left.sceneName + "/" + c.left.bossName + " vs " + c.right.sceneName + "/" +
                     c.right.bossName);
        EXPECT_EQ(Sign(c.left.CompareTo(&c.right)), c.sign);
        EXPECT_EQ(Sign(c.right.CompareTo(&c.left)), -c.sign);
    }
}

TEST(CatalogueRecordsTest, ListsReadLeftOutKeysAsDefaultsAndRefuseWrongTypes) {
    auto skins = nlohmann::json::parse(R"({"playerInfoList": [{"playerName": "Player05", "per": 2}]})")
                     .get<game::PlayerList>();
    ASSERT_EQ(skins.playerInfoList.size(), 1u);
    EXPECT_EQ(skins.playerInfoList[0].playerName, "Player05");
    // Lists store the unlock kind as a number, so renumbering the enum would change what existing
    // files mean.
    EXPECT_EQ(skins.playerInfoList[0].per, PerType::PerPercent);
    EXPECT_EQ(skins.playerInfoList[0].templateName, "");

    auto levels = nlohmann::json::parse(R"({"coinsLevels": ["coins_level_0010"]})").get<game::LevelList>();
    EXPECT_EQ(levels.coinsLevels, std::vector<std::string>{"coins_level_0010"});
    EXPECT_TRUE(levels.simpleLevels.empty());

    // The wrong types sit at four levels: a field, the list, a record and the document itself.
    for (const char* bad : {R"({"playerInfoList": [{"playerName": 5}]})", R"({"playerInfoList": {}})",
                            R"({"playerInfoList": ["Player00"]})", R"([])"}) {
        EXPECT_ANY_THROW(nlohmann::json::parse(bad).get<game::PlayerList>()) << bad;
    }
    // A left-out key takes its default, but an explicit null is refused.
    EXPECT_ANY_THROW(
        nlohmann::json::parse(R"({"bossInfoList": [{"sceneName": null}]})").get<game::BossList>());
}
