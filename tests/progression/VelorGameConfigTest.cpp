/*
 * Pins down how the game settings are read from JSON, written back and asked for a level's shot
 * count. FromJson starts from the defaults, takes over values of a fitting type, clamps numbers to
 * what their field allows, and warns with the key's name when it refuses or changes one. The tests
 * often compare one key of ToJson's output, since a table can name a field by its key but not by
 * its member. GetRemoteShotsCount works apart from this: it parses levels_shots_count on demand
 * and keeps the result inside the object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progression/VelorGameConfig.h"
#include "support/LogCapture.h"

using game::VelorGameConfig;

namespace {

// Cuts at every comma and keeps empty pieces, so "a," gives "a" and "", and an empty string gives
// one empty piece. A stray comma in a shipped list therefore changes the size the tests check.
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> out;
    std::string::size_type start = 0;
    while (true) {
        auto comma = list.find(',', start);
        // On the last piece comma is npos; npos - start is still at least as long as the rest of
        // the string, and substr stops at the end.
        out.push_back(list.substr(start, comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

}  // namespace

// ---- Shots per level -------------------------------------------------------------------------

TEST(VelorGameConfigTest, RemoteShotsCountReadsNameEqualsCountPieces) {
    struct Case {
        const char* levelsShotsCount;
        const char* name;
        int expected;
    };
    // A result of -1 means that no piece gave a count for the name. Names are compared exactly,
    // with case and spaces, while the number may have white space around it: "level_0010 = 3" is
    // found only under "level_0010 " with its trailing space. A piece with a second equals sign,
    // no number or a number too large for int is dropped alone, and its neighbours still count.
    // When a name comes twice, the later piece wins.
    for (const Case& c : {
             Case{"level_0010=3,level_0020=x,boss_level_0001=12", "level_0010", 3},
             Case{"level_0010=3,level_0020=x,boss_level_0001=12", "level_0020", -1},
             Case{"level_0010=3,level_0020=x,boss_level_0001=12", "boss_level_0001", 12},
             Case{"level_0010=3,level_0020=x,boss_level_0001=12", "level_0030", -1},
             Case{"level_0010=3=4", "level_0010", -1},
             Case{"level_0010=3,level_0010=5", "level_0010", 5},
             Case{" level_0010=3", "level_0010", -1},
             Case{" level_0010=3", " level_0010", 3},
             Case{"", "level_0010", -1},
             Case{"", "", -1},
             Case{"level_0010= -7 ", "level_0010", -7},
             Case{"level_0010=+8", "level_0010", 8},
             Case{"level_0010=", "level_0010", -1},
             Case{"level_0010=99999999999", "level_0010", -1},
             Case{"Level_0010=3", "level_0010", -1},
             Case{",,level_0010=3,", "level_0010", 3},
             Case{"level_0010 = 3", "level_0010 ", 3},
         }) {
        // A new object for each case, because one that has parsed an entry no longer looks at its
        // string.
        VelorGameConfig config;
        config.levels_shots_count = c.levelsShotsCount;
        EXPECT_EQ(config.GetRemoteShotsCount(c.name), c.expected)
            << '"' << c.levelsShotsCount << "\" / \"" << c.name << '"';
    }
}

// Callers must set levels_shots_count before the first query: once an entry has been found, a
// later change to the string has no effect on that object.
TEST(VelorGameConfigTest, RemoteShotsCountIsParsedOnceItHasAnEntry) {
    VelorGameConfig config;
    config.levels_shots_count = "level_0010=3";
    EXPECT_EQ(config.GetRemoteShotsCount("level_0010"), 3);
    config.levels_shots_count = "level_0010=9";  // The game never does this; the cache shows.
    EXPECT_EQ(config.GetRemoteShotsCount("level_0010"), 3);

    // With no valid piece the cache stays empty and every call reads the string again.
    VelorGameConfig empty;
    empty.levels_shots_count = "level_0010=x";
    EXPECT_EQ(empty.GetRemoteShotsCount("level_0010"), -1);
    empty.levels_shots_count = "level_0010=4";
    EXPECT_EQ(empty.GetRemoteShotsCount("level_0010"), 4);
}

// ---- Reading and writing ---------------------------------------------------------------------

TEST(VelorGameConfigTest, WritesEveryKeyInDeclaredOrder) {
    // The order is part of the check. A plain nlohmann::json object sorts its keys by name and
    // would put boss_coin_max before begin_prize_coin's neighbour end_prize_coin, so ToJson has to
    // return a type that keeps the order of insertion.
    const std::vector<std::string> expected = {"begin_prize_coin",
                                               "end_prize_coin",
                                               "boss_coin_min",
                                               "boss_coin_max",
                                               "gift_coin_min",
                                               "gift_coin_max",
                                               "stepPrizeCoin",
                                               "multiplyCoins",
                                               "costPerSkin",
                                               "costPerSkinMultiply",
                                               "gift_per_level",
                                               "gift_skin_chance",
                                               "use_default_graphic",
                                               "game_over",
                                               "game_over_shots",
                                               "game_over_boss",
                                               "game_over_boss_shots",
                                               "auto_return",
                                               "auto_return_bounce_count",
                                               "use_puck_super",
                                               "puck_super_throw_count",
                                               "use_holes",
                                               "isUseSimpleLowRandomLevelNum",
                                               "simpleLowRandomLevelNum",
                                               "stageTemplate",
                                               "hd_min_api",
                                               "hd_min_coresCount",
                                               "hd_min_memory",
                                               "max_count_crowd",
                                               "progress_low",
                                               "progress_mid",
                                               "progress_high",
                                               "keyChance",
                                               "level_list_name",
                                               "simple_levels",
                                               "coin_levels",
                                               "boss_levels",
                                               "levels_shots_count"};
    std::vector<std::string> keys;
    // items() only refers to the JSON object, so the object needs a name here: before C++23 a
    // temporary in the loop's range would be destroyed before the first pass.
    auto written = VelorGameConfig().ToJson();
    for (auto& [key, value] : written.items()) keys.push_back(key);
    EXPECT_EQ(keys, expected);
}

TEST(VelorGameConfigTest, ShippedSceneListsHoldTheShippedLevelsInOrder) {
    auto simple = Split(VelorGameConfig::DefaultSimpleLevels());
    // Index 0 holds level_0010 and index 90 holds level_0910, as steps of ten give: 10 * (90 + 1)
    // = 910. The seven names after them break that pattern and are listed in full, and 91 + 7 =
    // 98.
    ASSERT_EQ(simple.size(), 98u);
    EXPECT_EQ(simple[0], "level_0010");
    EXPECT_EQ(simple[90], "level_0910");
    EXPECT_EQ(std::vector<std::string>(simple.begin() + 91, simple.end()),
              (std::vector<std::string>{"level_1000", "level_1001", "level_1002", "level_1010", "level_1011",
                                        "level_1012", "level_1013"}));

    auto coins = Split(VelorGameConfig::DefaultCoinLevels());
    // Thirteen names from 10 to 130 fit steps of ten as well; only the count and both ends are
    // checked.
    ASSERT_EQ(coins.size(), 13u);
    EXPECT_EQ(coins.front(), "coins_level_0010");
    EXPECT_EQ(coins.back(), "coins_level_0130");

    EXPECT_EQ(
        VelorGameConfig::DefaultBossLevels(),
        "boss_level_0001,boss_level_0002,boss_level_0003,boss_level_0010,boss_level_0020,boss_level_0023,"
        "boss_level_0024,boss_level_0025,boss_level_0026,boss_level_0027,boss_level_0028,boss_level_0029,"
        "boss_level_0030,boss_level_0031,boss_level_0032");
    // A newly built config already carries the list, so code that never reads any JSON still has
    // levels.
    EXPECT_EQ(VelorGameConfig().simple_levels, VelorGameConfig::DefaultSimpleLevels());
}

TEST(VelorGameConfigTest, ReadingKeepsDefaultsForMissingKeysAndIgnoresUnknownOnes) {
    testsupport::LogCapture log;
    // The integer 1 for keyChance is accepted without a warning, since a float field takes any
    // JSON number. The two keys that are no settings are passed over silently too, which the empty
    // warning list at the end confirms.
    auto config = VelorGameConfig::FromJson({{"game_over_shots", 4},
                                             {"keyChance", 1},
                                             {"stageTemplate", "sc"},
                                             {"use_puck_super", true},
                                             {"gift_skin_chance", 0.5},
                                             {"no_such_key", 1},
                                             {"_remoteShotsCount", {{"level_0010", 3}}}});
    EXPECT_EQ(config.game_over_shots, 4);
    EXPECT_FLOAT_EQ(config.keyChance, 1.0f);
    EXPECT_FLOAT_EQ(config.gift_skin_chance, 0.5f);
    EXPECT_EQ(config.stageTemplate, "sc");
    EXPECT_TRUE(config.use_puck_super);
    // This key was not in the input, so 10 is the default showing through.
    EXPECT_EQ(config.game_over_boss_shots, 10);
    EXPECT_EQ(config.simple_levels, VelorGameConfig::DefaultSimpleLevels());
    EXPECT_EQ(config.GetRemoteShotsCount("level_0010"), -1);  // The cache is not remote.
    EXPECT_TRUE(log.Messages(spdlog::level::warn).empty());
}

TEST(VelorGameConfigTest, AValueOfTheWrongTypeKeepsTheDefaultAndNamesTheKey) {
    struct Case {
        const char* key;
        nlohmann::json value;
    };
    // Nothing is converted between types. An integer field refuses 3.0 as well as 3.5, because
    // JSON input with a decimal point is stored as a float even when its value is whole. A null
    // counts as a wrong type, not as a missing key, so it warns. A bool field takes neither 1 nor
    // "true", and a number field takes neither false nor "0.5".
    for (const Case& c :
         {Case{"game_over_shots", "3"}, Case{"game_over_shots", 3.5}, Case{"game_over_shots", 3.0},
          Case{"game_over_shots", nullptr}, Case{"game_over", 1}, Case{"game_over", "true"},
          Case{"keyChance", "0.5"}, Case{"keyChance", false}, Case{"stageTemplate", 5},
          Case{"simple_levels", nlohmann::json::array({"level_0010"})},
          Case{"levels_shots_count", nlohmann::json::object()}}) {
        testsupport::LogCapture log;
        auto config = VelorGameConfig::FromJson({{c.key, c.value}, {"costPerSkin", 300}});
        EXPECT_EQ(config.ToJson()[c.key], VelorGameConfig().ToJson()[c.key]) << c.key << " = " << c.value;
        EXPECT_EQ(config.costPerSkin, 300) << "the other keys are still read";
        // The quotation marks belong to the searched text: without them a warning about
        // "game_over_shots" would also pass for one about "game_over".
        EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\"", spdlog::level::warn))
            << c.key << " = " << c.value;
    }
}

// Every number is held within what its field can mean, so that nothing that reads it has to
// guard its arithmetic against the ends of int.
TEST(VelorGameConfigTest, NumbersOutsideTheRangeAFieldCanUseAreClampedWithAWarningNamingTheKey) {
    struct Case {
        const char* key;
        nlohmann::json value;
        // Held as JSON because the fields differ in type. nlohmann::json compares numbers by
        // value, so an int here equals the same number stored as unsigned or float.
        nlohmann::json expected;
    };
    // Many values lie outside int on purpose, to show that clamping comes before narrowing. Cut to
    // 32 bits first, 4294967296 would become 0, 18446744073709551615 would become -1 and so mean
    // no throw limit, and -2147483649 would become 2147483647, the wrong end of the range.
    // Likewise 1e39 is beyond the largest float, about 3.4e38, so a chance has to be clamped while
    // it is still a double. The last two rows are held only by the ends of int itself.
    const Case cases[] = {
        {"game_over_shots", 4294967296LL, VelorGameConfig::MAX_REMOTE_COUNT},
        {"game_over_shots", 18446744073709551615ULL, VelorGameConfig::MAX_REMOTE_COUNT},
        // Below 0 still means "no throw limit".
        {"game_over_shots", -2147483648LL, -1},
        {"game_over_boss_shots", -9223372036854775807LL - 1, -1},
        {"game_over_boss_shots", 2147483647, VelorGameConfig::MAX_REMOTE_COUNT},
        {"progress_high", 2147483647, 100},
        {"progress_mid", -5, 0},
        {"progress_low", 101, 100},
        {"begin_prize_coin", -154471557, 0},
        {"end_prize_coin", 9223372036854775807LL, VelorGameConfig::MAX_REMOTE_COINS},
        {"boss_coin_max", 1000000, VelorGameConfig::MAX_REMOTE_COINS},
        {"gift_coin_min", -2147483649LL, 0},
        {"costPerSkin", -1, 0},
        {"costPerSkinMultiply", 2147483647, VelorGameConfig::MAX_REMOTE_FACTOR},
        {"multiplyCoins", -3, 0},
        {"gift_per_level", -1, 0},
        {"puck_super_throw_count", -2147483648LL, 0},
        {"auto_return_bounce_count", 0, VelorGameConfig::MIN_REMOTE_RETURN_BOUNCES},
        {"auto_return_bounce_count", -2147483649LL, VelorGameConfig::MIN_REMOTE_RETURN_BOUNCES},
        {"stepPrizeCoin", 9223372036854775807LL, VelorGameConfig::MAX_REMOTE_COINS},
        {"keyChance", 1e39, 1.0},
        {"keyChance", -1e308, 0.0},
        {"gift_skin_chance", 3.5, 1.0},
        {"hd_min_memory", 18446744073709551615ULL, 2147483647},
        {"simpleLowRandomLevelNum", -9223372036854775807LL - 1, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the warning found below comes from this case's read and
        // not from an earlier one.
        testsupport::LogCapture log;
        auto config = VelorGameConfig::FromJson({{c.key, c.value}});
        EXPECT_EQ(config.ToJson()[c.key], c.expected) << c.key << " = " << c.value;
        EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\"", spdlog::level::warn))
            << c.key << " = " << c.value;
    }
    // Values within the ranges are read as they are, without a word.
    testsupport::LogCapture log;
    // Several of these sit exactly on a limit, such as 100, 0.0 and MAX_REMOTE_COINS: the ranges
    // include their ends, and a value on the end must not warn.
    auto config = VelorGameConfig::FromJson({{"game_over_shots", 0},
                                             {"progress_high", 100},
                                             {"keyChance", 0.0},
                                             {"auto_return_bounce_count", 2},
                                             {"stepPrizeCoin", -4},
                                             {"end_prize_coin", VelorGameConfig::MAX_REMOTE_COINS}});
    // For this field 0 and -1 are different settings, so 0 must come back as 0.
    EXPECT_EQ(config.game_over_shots, 0);
    EXPECT_EQ(config.progress_high, 100);
    EXPECT_EQ(config.keyChance, 0.0f);
    EXPECT_EQ(config.auto_return_bounce_count, 2);
    // Unlike begin_prize_coin, which is raised to 0, this field keeps a negative value; above,
    // only its upper end was seen to be capped.
    EXPECT_EQ(config.stepPrizeCoin, -4);  // Its own fallback deals with it.
    EXPECT_EQ(config.end_prize_coin, VelorGameConfig::MAX_REMOTE_COINS);
    EXPECT_TRUE(log.Messages(spdlog::level::warn).empty());
}

TEST(VelorGameConfigTest, ALevelsOwnThrowLimitIsHeldAtTheMostALevelCanCount) {
    VelorGameConfig config;
    // Only the upper side is capped: 2147483647 comes back as MAX_REMOTE_COUNT, while the lowest
    // int passes through unchanged. A number beyond int, like 99999999999 in the table further up,
    // is not capped but fails to parse, and its piece is dropped.
    config.levels_shots_count = "level_0010=2147483647,level_0020=-2147483648,level_0030=7";
    EXPECT_EQ(config.GetRemoteShotsCount("level_0010"), VelorGameConfig::MAX_REMOTE_COUNT);
    EXPECT_EQ(config.GetRemoteShotsCount("level_0020"), -2147483647 - 1);  // Not a limit of its own.
    EXPECT_EQ(config.GetRemoteShotsCount("level_0030"), 7);
}

TEST(VelorGameConfigTest, IntegersAtTheLimitsOfIntAreRead) {
    // These two fields have no range narrower than int, so both extremes must survive. The lower
    // one is checked as -2147483647 - 1 because 2147483648 on its own is no int literal.
    auto config = VelorGameConfig::FromJson({{"hd_min_memory", 2147483647}, {"hd_min_api", -2147483648LL}});
    EXPECT_EQ(config.hd_min_memory, 2147483647);
    EXPECT_EQ(config.hd_min_api, -2147483647 - 1);
}

TEST(VelorGameConfigTest, WhatIsWrittenReadsBackTheSame) {
    VelorGameConfig config;
    config.stepPrizeCoin = 7;
    // 0.25 is exact in binary, so writing it as text and reading it back cannot round it to a
    // neighbouring value.
    config.gift_skin_chance = 0.25f;
    config.game_over = false;
    config.coin_levels = "coins_level_0010";
    config.levels_shots_count = "level_0010=3";
    auto written = config.ToJson();
    // Going through dump and parse tests the text form too, where a number could lose its type; a
    // whole float written without its decimal point would still be read, but an integer written
    // with one would be refused.
    auto back = VelorGameConfig::FromJson(nlohmann::json::parse(written.dump()));
    EXPECT_EQ(back.ToJson(), written);
}

TEST(VelorGameConfigTest, SettingsThatAreNotAnObjectGiveTheDefaults) {
    testsupport::LogCapture log;
    // Valid JSON of the wrong shape is handled like an empty object, apart from the warning: the
    // caller gets a usable config and no exception.
    auto config = VelorGameConfig::FromJson(nlohmann::json::array({1, 2}));
    EXPECT_EQ(config.ToJson(), VelorGameConfig().ToJson());
    EXPECT_TRUE(log.Contains("not an object", spdlog::level::warn));
}
